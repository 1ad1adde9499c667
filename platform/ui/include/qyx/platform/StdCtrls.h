// The standard controls in one include: edit, memo, combo box (with its drop-down window), label,
// buttons and speed buttons, scroll bar, and the date/time picker with its month calendar.
#pragma once

#include <qyx/platform/Buttons.h>
#include <qyx/platform/ComCtrls.h>
#include <qyx/platform/ComboBox.h>
#include <qyx/platform/DropDown.h>
#include <qyx/platform/Edit.h>
#include <qyx/platform/Label.h>
#include <qyx/platform/Memo.h>
#include <qyx/platform/ScrollBar.h>

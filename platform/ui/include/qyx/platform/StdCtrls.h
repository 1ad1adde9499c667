// The standard controls: edit, memo and combo box (and their drop-down windows).
#pragma once

#include <qyx/platform/ComboBox.h>
#include <qyx/platform/DropDown.h>
#include <qyx/platform/Edit.h>
#include <qyx/platform/Memo.h>

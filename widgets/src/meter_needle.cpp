// TNeedleLayout: the settings of one needle of a meter, with change notification.
#include <qyx/QYX_Meter.h>

#include <algorithm>

namespace qyx {

namespace {

// Stores Value in Field when it differs; true when it did.
template <class T> bool Store(T& Field, T Value) {
    // Setters pass already-clamped values, so a value that clamps to the stored one changes
    // nothing and notifies no one.
    if (Field == Value) return false;
    Field = Value;
    return true;
}

} // namespace

void TNeedleLayout::Changed() {
    if (OnChange) OnChange(this);
}

void TNeedleLayout::SetColorBody(TColor Value) {
    if (Store(FColorBody, Value)) Changed();
}

void TNeedleLayout::SetColorOutline(TColor Value) {
    if (Store(FColorOutline, Value)) Changed();
}

void TNeedleLayout::SetHeadSize(int Value) {
    if (Store(FHeadSize, Value)) Changed();
}

void TNeedleLayout::SetThickness(int Value) {
    if (Store(FThickness, Value)) Changed();
}

void TNeedleLayout::SetPercentNeedleLength(int Value) {
    // The length is a percentage of the radius and is clamped to 0..100.
    if (Store(FPercentNeedleLength, std::clamp(Value, 0, 100))) Changed();
}

void TNeedleLayout::SetHeadAngle(int Value) {
    // The head angle is the full opening between the two barbs and is clamped to 0..180 degrees.
    if (Store(FHeadAngle, std::clamp(Value, 0, 180))) Changed();
}

void TNeedleLayout::SetHeadMidLeng(int Value) {
    if (Store(FHeadMidLeng, Value)) Changed();
}

void TNeedleLayout::SetShadowDx(int Value) {
    if (Store(FShadowDx, Value)) Changed();
}

void TNeedleLayout::SetShadowDy(int Value) {
    if (Store(FShadowDy, Value)) Changed();
}

void TNeedleLayout::SetShadowColor(TColor Value) {
    if (Store(FShadowColor, Value)) Changed();
}

void TNeedleLayout::SetVisible(bool Value) {
    if (Store(FVisible, Value)) Changed();
}

// Every setting is copied without calling Changed. OnChange stays with the target.
void TNeedleLayout::CopyFrom(const TNeedleLayout& Source) {
    FColorBody = Source.FColorBody;
    FColorOutline = Source.FColorOutline;
    FHeadSize = Source.FHeadSize;
    FThickness = Source.FThickness;
    FPercentNeedleLength = Source.FPercentNeedleLength;
    FHeadAngle = Source.FHeadAngle;
    FHeadMidLeng = Source.FHeadMidLeng;
    FShadowDx = Source.FShadowDx;
    FShadowDy = Source.FShadowDy;
    FShadowColor = Source.FShadowColor;
    FVisible = Source.FVisible;
}

void TNeedleLayout::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TNeedleLayout*>(Source);
    if (src == nullptr) {
        // Sources that are not needle layouts go to TPersistent::Assign.
        TPersistent::Assign(Source);
        return;
    }
    // Assigning a layout to itself copies nothing but still notifies.
    if (src != this) CopyFrom(*src);
    Changed();
}

} // namespace qyx

// QYX_Colsel: a drop-down list for choosing a colour. Each item shows a swatch and the colour's name.
#pragma once

#include <array>
#include <string>

#include <qyx/platform/ComboBox.h>
#include <qyx/platform/Export.h>

namespace qyx {

/// A colour picker on the owner-drawn combo box. It holds up to 47 colour entries (numbered from 1,
/// each a colour, a name and a flag allowing the user to redefine it) of which the first NumColors
/// are listed; item k of the list is entry k + 1. After construction the entries hold the 47
/// predefined colours (PredefinedColors), 20 are listed and entry 1 is chosen. Opening the list
/// while the pointer rests over the swatch of an entry that allows editing first lets the user pick
/// a new colour for it in the colour dialogue.
class QYX_WIDGETS_API TColSel : public TCustomComboBox {
public:
    static constexpr int MaxColors = 47;

    explicit TColSel(TComponent* AOwner);

    /// Entries listed (20): values outside 1..47 are ignored; otherwise entry 1 is chosen and the
    /// list rebuilt.
    int GetNumColors() const { return FNumColors; }
    void SetNumColors(int Value);
    /// The colour of the chosen entry. Setting it chooses the first listed entry of the same RGB
    /// value; without one the chosen entry takes the colour and its name.
    TColor GetSelColor() const { return FEntries[static_cast<size_t>(FSelected - 1)].Color; }
    void SetSelColor(TColor Value);
    /// The chosen entry (1-based).
    int GetSelEntry() const { return FSelected; }
    /// The name of the chosen entry; empty while no item is chosen.
    std::string GetSelColorID() const;
    /// Width of the swatch (30); negative values are ignored, 0 draws none.
    int GetColorBarWidth() const { return FColorBarWidth; }
    void SetColorBarWidth(int Value);
    /// Whether the pointer was over the swatch at its last move over the closed control.
    bool GetMouseOverColorBar() const { return FOverBar; }

    /// Entry i (1..NumColors): its colour (0 outside), name (empty outside) and edit flag (false
    /// outside). Setting a colour also names it; setters ignore entries outside 1..NumColors.
    TColor GetArrayColor(int i) const;
    void SetArrayColor(int i, TColor Value);
    std::string GetArrayColorName(int i) const;
    /// Renames the entry (until its colour is set again).
    void SetArrayColorName(int i, const std::string& Name);
    bool GetArrayAllowEdit(int i) const;
    void SetArrayAllowEdit(int i, bool Value);
    /// All 47 edit flags true / false.
    void SetAllColorEditFlags();
    void ResetAllColorEditFlags();

    /// Palettes from PredefinedColors (colours and names; the edit flags stay): the basic 16, the 20
    /// fixed colours, all 47, or the 27 system colours (predefined 21..47). Each chooses entry 1.
    void LoadBasicVGAPalette();
    void LoadExtendedPalette();
    void LoadStandardPalette();
    void LoadWindowsSystemPalette();
    /// Fills the list with the names of entries 1..NumColors and shows the chosen entry.
    void LoadColorsIntoComboList();

    void Loaded() override;
    /// Swatch (with an edit mark on editable entries) and name of entry Index + 1.
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;

protected:
    /// The chosen item becomes the chosen entry, then OnClick.
    void Click() override;
    /// The colour dialogue for an editable entry when the pointer is over the swatch, then the list.
    void DropDown() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

private:
    struct TEntry {
        TColor Color = 0;
        std::string Name;
        bool AllowEdit = false;
    };
    bool Listed(int i) const { return i >= 1 && i <= FNumColors; }
    TEntry& Entry(int i) { return FEntries[static_cast<size_t>(i - 1)]; }
    const TEntry& Entry(int i) const { return FEntries[static_cast<size_t>(i - 1)]; }
    void LoadPalette(int Count, int First);
    /// Shows entry i's name in its item, keeping the choice.
    void UpdateItem(int i);

    std::array<TEntry, MaxColors> FEntries;
    int FNumColors = 20;
    int FSelected = 1;
    int FColorBarWidth = 30;
    bool FOverBar = false;
};

} // namespace qyx

// The system services behind the layer's interfaces: clipboard, file and colour dialogues, message
// boxes, the beep and popup menus.
#include "QtInternal.h"

#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Dialogs.h>
#include <qyx/platform/Menus.h>
#include <qyx/platform/Sound.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

namespace qyx {

namespace {

// Only CF_TEXT and CF_BITMAP are mapped onto the Qt clipboard; text crosses as Cp1252 in both
// directions.
class TQtClipboardStore : public TClipboardStore {
public:
    bool HasFormat(uint16_t Format) const override {
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        if (m == nullptr) return false;
        if (Format == CF_TEXT) return m->hasText();
        if (Format == CF_BITMAP) return m->hasImage();
        // Any other format reports as absent, even if the clipboard holds something.
        return false;
    }
    std::string GetText() const override { return QStringToCp1252(QGuiApplication::clipboard()->text()); }
    void SetText(const std::string& Text) override {
        QGuiApplication::clipboard()->setText(Cp1252ToQString(Text));
    }
    bool GetBitmap(TBitmap& Dest) const override {
        const QImage img = QGuiApplication::clipboard()->image();
        // With no image, false is returned and Dest is left unchanged.
        if (img.isNull()) return false;
        QImageToBitmap(img, Dest);
        return true;
    }
    void SetBitmap(const TBitmap& Bitmap) override {
        QGuiApplication::clipboard()->setImage(BitmapToQImage(Bitmap));
    }
    void Clear() override { QGuiApplication::clipboard()->clear(); }
};

/// "Text files|*.txt;*.asc|All files|*.*" as Qt's "Text files (*.txt *.asc);;All files (*.*)".
QStringList QtFilters(const std::string& Filter) {
    // Trace: "Text files|*.txt;*.asc|All files|*.*" splits into four parts, and each caption–mask
    // pair becomes "Text files (*.txt *.asc)" and "All files (*.*)"; a trailing caption without
    // masks, as in "A|*.a|B", is dropped.
    QStringList parts = Cp1252ToQString(Filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), masks.trimmed());
    }
    return out;
}

class TQtDialogs : public TDialogService {
public:
    bool ExecuteFile(TOpenDialog* Dialog, uint32_t& ErrorCode) override {
        // No error is ever reported; cancel is told apart only by the false return.
        ErrorCode = 0;
        QFileDialog dlg(QApplication::activeWindow());
        dlg.setWindowTitle(Cp1252ToQString(Dialog->GetTitle()));
        const TOpenOptions opt = Dialog->GetOptions();
        if (Dialog->IsSave()) {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
            // Qt asks before overwriting by default, so asking is switched off unless
            // ofOverwritePrompt is set.
            if (!opt.Contains(ofOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
        } else {
            // Multi-select wins over ofFileMustExist; with neither, any name may be typed.
            dlg.setFileMode(opt.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                            : opt.Contains(ofFileMustExist)  ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
        }
        if (!Dialog->GetInitialDir().empty()) dlg.setDirectory(Cp1252ToQString(Dialog->GetInitialDir()));
        const QStringList filters = QtFilters(Dialog->GetFilter());
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            const int index = Dialog->GetFilterIndex();
            // FilterIndex counts from 1; a value outside 1..count leaves Qt's own choice.
            if (index >= 1 && index <= filters.size()) dlg.selectNameFilter(filters[index - 1]);
        }
        if (!Dialog->GetDefaultExt().empty()) dlg.setDefaultSuffix(Cp1252ToQString(Dialog->GetDefaultExt()));
        if (!Dialog->GetFileName().empty()) dlg.selectFile(Cp1252ToQString(Dialog->GetFileName()));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
        // Only the first selected file is stored, even when several were picked.
        Dialog->SetFileName(QStringToCp1252(dlg.selectedFiles().first()));
        // indexOf gives -1 for an unknown filter, so max(1, 0) falls back to index 1.
        if (!filters.isEmpty())
            Dialog->SetFilterIndex(
                std::max(1, static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1));
        return true;
    }

    bool ExecuteColor(TColorDialog* Dialog, uint32_t& ErrorCode) override {
        ErrorCode = 0;
        const TColor c = ColorToRGB(Dialog->GetColor());
        // ColorToRGB yields a plain colour with red in the low byte, then green, then blue.
        const QColor initial(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
        // An invalid colour means the dialogue was cancelled; the dialog's colour stays as it was.
        if (!chosen.isValid()) return false;
        Dialog->SetColor(RGB(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                             static_cast<uint8_t>(chosen.blue())));
        return true;
    }

    int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(Cp1252ToQString(Caption));
        box.setText(Cp1252ToQString(Text));
        // The high nibble of Flags chooses the icon and the low nibble (below) the buttons;
        // unknown values give no icon.
        switch (Flags & 0xF0) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct TButton {
            QMessageBox::StandardButton Qt;
            int Id;
        };
        std::vector<TButton> buttons;
        switch (Flags & 0xF) {
        case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_ABORTRETRYIGNORE:
            buttons = {{QMessageBox::Abort, IDABORT},
                       {QMessageBox::Retry, IDRETRY},
                       {QMessageBox::Ignore, IDIGNORE}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
        case MB_RETRYCANCEL:
            buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        // Unknown button codes, MB_OK included, give a single OK button.
        default: buttons = {{QMessageBox::Ok, IDOK}}; break;
        }
        QMessageBox::StandardButtons set;
        for (const TButton& b : buttons) set |= b.Qt;
        box.setStandardButtons(set);
        // The first button in each list is the default, e.g. Yes for MB_YESNO.
        box.setDefaultButton(buttons.front().Qt);
        // exec returns the StandardButton value that was pressed, which is matched back to its Id
        // below.
        const int answer = box.exec();
        for (const TButton& b : buttons)
            if (answer == b.Qt) return b.Id;
        // Closed without a button: the cancel answer when there is one, else the first.
        for (const TButton& b : buttons)
            if (b.Id == IDCANCEL) return IDCANCEL;
        // Only reached for boxes without Cancel, e.g. MB_YESNO closed from the title bar returns
        // IDYES.
        return buttons.front().Id;
    }
};

} // namespace

void InstallQtServices() {
    // Each service is handed over as a new owned object; popup menus are installed through their
    // own function.
    Clipboard()->SetStore(std::make_unique<TQtClipboardStore>());
    SetDialogService(std::make_unique<TQtDialogs>());
    SetBeepHook([](uint32_t) { QApplication::beep(); });
    InstallQtPopupMenus();
}

void UninstallQtServices() {
    // Each hook is reset to null or empty, undoing what InstallQtServices set.
    Clipboard()->SetStore(nullptr);
    SetDialogService(nullptr);
    SetBeepHook({});
    SetPopupMenuService(nullptr);
}

} // namespace qyx

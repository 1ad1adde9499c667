// TGeoMap: the map image (loading from files, taking a bitmap, renaming its file) and the
// calibration file name.
#include <qyx/QYX_filesys.h>
#include <qyx/QYX_stringl.h>
#include <qyx/platform/FileSystem.h>

#include "geomap_internal.h"

namespace qyx {

namespace {

/// A regular file (the platform marks every regular file, and only those, with the archive bit).
bool IsRegularFile(const std::string& Name) {
    // A negative attribute value is treated as a missing file, so only a successful query with the
    // archive bit set counts as regular.
    const int Attr = FileGetAttr(Name);
    return Attr >= 0 && (Attr & faArchive) != 0;
}

/// Position after the last directory separator ("/", "\" or ":") of a path; 0 without one.
size_t NameStart(const std::string& Path) {
    // Example: "maps/a.png" gives 5 and "a.png" gives 0, so substr(NameStart(P)) is always the
    // bare file name.
    const size_t p = Path.find_last_of("/\\:");
    return p == std::string::npos ? 0 : p + 1;
}

} // namespace

void TGeoMap::CheckMapSize(const TBitmap& Img) {
    // The product is formed in 64 bits so that large widths and heights, such as 100000 x 100000,
    // cannot overflow int before the comparison.
    if (static_cast<int64_t>(Img.GetWidth()) * Img.GetHeight() > geomap::MaxMapPixels)
        RaiseComponentError<EQYXGeoMapError>(
            this, "Cannot use map image, maximum of " + std::to_string(geomap::MaxMapPixels) +
                      " pixels exceeded (size of map is " + std::to_string(Img.GetWidth()) + " x " +
                      std::to_string(Img.GetHeight()) + ")");
}

void TGeoMap::TakeMapImage(std::unique_ptr<TBitmap> Img, const std::string& Name) {
    // Ownership of the new bitmap moves here, and the previous image is released. The view then
    // returns to the top left corner, and the zoom cache is invalidated in the same way
    // SetMapImgName does it.
    FMapImage = std::move(Img);
    FMapImgName = Name;
    FW = FMapImage->GetWidth();
    FH = FMapImage->GetHeight();
    FTopLeft = TPoint{0, 0};
    FCacheMag = 0;
    RepaintMap();
}

void TGeoMap::SetMapImgName(const std::string& FileName) {
    std::string ReadName = FileName;
    // The handler may change ReadName. The image is loaded from ReadName, but FileName, the name
    // that was asked for, is the one stored at the end.
    if (OnMapImageRequest) OnMapImageRequest(this, ReadName);
    FCacheMag = 0; // the next paint rebuilds the cache
    // Devices and pipes are no pictures: reading them might never end.
    if (ReadName.empty() || !FileExists(ReadName) || !IsRegularFile(ReadName)) {
        FMapImgName.clear();
        FW = FH = 0;
        RepaintMap();
        return;
    }
    auto Img = std::make_unique<TBitmap>();
    if (OnDataLoading)
        Img->OnProgress = [this](TObject*, TProgressStage Stage, uint8_t Percent, bool RedrawNow, const TRect& R,
                                 const std::string& Msg) { OnDataLoading(this, Stage, Percent, RedrawNow, R, Msg); };
    Img->LoadFromFile(ReadName);
    // The progress handler is detached once loading has finished, so the bitmap forwards no later
    // progress to OnDataLoading.
    Img->OnProgress = nullptr;
    // The size check runs before TakeMapImage, so when it raises, the image currently shown stays
    // in place.
    CheckMapSize(*Img);
    TakeMapImage(std::move(Img), FileName);
}

void TGeoMap::SetMapBitMap(const TBitmap* Bitmap) {
    FCacheMag = 0;
    // A null or empty bitmap clears the map in the same way a missing file does in SetMapImgName.
    if (Bitmap == nullptr || Bitmap->GetEmpty()) {
        FMapImgName.clear();
        FW = FH = 0;
        RepaintMap();
        return;
    }
    CheckMapSize(*Bitmap);
    auto Img = std::make_unique<TBitmap>();
    // The caller's bitmap is copied into a bitmap owned by the control. "$unknown$" then marks the
    // image as not coming from a file.
    Img->Assign(Bitmap);
    TakeMapImage(std::move(Img), "$unknown$");
}

bool TGeoMap::RenameMapImg(const std::string& NewName) {
    // Only the base name of NewName is used; the old directory and extension stay. Example: an
    // image "maps/old.png" renamed to "x/new.jpg" becomes "maps/new.png".
    const std::string Reduced = ReduceStringToFN83CompliantChars(NewName);
    const std::string Base = StripExtension(Reduced.substr(NameStart(Reduced)));
    if (FMapImgName.empty() || Base.empty() || !FileExists(FMapImgName)) return false;
    const std::string Dir = FMapImgName.substr(0, NameStart(FMapImgName));
    const std::string Ext = FMapImgName.substr(StripExtension(FMapImgName).size());
    const std::string NewPath = Dir + Base + Ext;
    if (!RenameFile(FMapImgName, NewPath)) return false;
    FMapImgName = NewPath;
    return true;
}

void TGeoMap::SetCalDatName(const std::string& FileName) {
    // On an empty or missing name, the map image name and size are cleared while FCalDatName keeps
    // its value.
    if (!FileName.empty() && FileExists(FileName)) {
        FCalDatName = FileName;
        LoadCalDataFromXML(FileName, "");
    } else {
        FMapImgName.clear();
        FW = FH = 0;
    }
    RepaintMap();
}

void TGeoMap::Clear() {
    {
        // The paint lock lives only in this inner scope, so the repaints of ClearCalibData are
        // held back but the final RepaintMap is not.
        geomap::TPaintLock Lock(FPaintLock);
        ClearCalibData();
    }
    FMapImgName.clear();
    FW = FH = 0;
    RepaintMap();
}

} // namespace qyx

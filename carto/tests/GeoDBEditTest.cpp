// Adding, replacing, deleting and retrieving items of every kind, BLOBs from files, memory and
// streams, progress reports and the failure results.
#include "GeoDBTestUtil.h"

#include <qyx/platform/Streams.h>

#include <limits>

namespace qyx::test {
namespace {

// Members are initialised in declaration order, so Dir must come before Base, and Base before Db,
// for SetUp to open the database in a fresh temporary directory.
class GeoDBEdit : public ::testing::Test {
protected:
    void SetUp() override { Db.SetDBName(Base); }
    TGeoTempDir Dir;
    std::string Base = Dir("db");
    TGeoDB Db{nullptr};
    // Tri's points give the box that the kind test expects: latitudes 10, 12 and 11 give 10..12,
    // and longitudes 20, 18 and 25 give 18..25.
    const TgdbPolygon Tri{{10, 20}, {12, 18}, {11, 25}};
};

TEST_F(GeoDBEdit, EveryPolygonKindStoresKindClosedAndComputedBox) {
    struct Case {
        TgdbItem Kind;
        bool Closed;
    };
    // Border and city keep the caller's Closed (true here), lakes are closed, the others open.
    const Case cases[] = {{gitBorder, true}, {gitCity, true},  {gitLake, true},
                          {gitRiver, false}, {gitRoad, false}, {gitRoute, false}};
    // The box checked below is computed from Tri's points, so the four -9 arguments never show up
    // in it. The test reads 1, 2, 3 and 4 back as Date, IntAttrib1, ByteAttrib and IntAttrib2.
    Db.AddBorder("b", Tri, true, 1, 2, -9, -9, -9, -9, 3, 4);
    Db.AddCity("c", Tri, true, 1, 2, -9, -9, -9, -9, 3, 4);
    Db.AddLake("l", Tri, 1, 2, -9, -9, -9, -9, 3, 4);
    Db.AddRiver("r", Tri, 1, 2, -9, -9, -9, -9, 3, 4);
    Db.AddRoad("o", Tri, 1, 2, -9, -9, -9, -9, 3, 4);
    Db.AddRoute("u", Tri, 1, 2, -9, -9, -9, -9, 3, 4);
    ASSERT_EQ(Db.GetNumEntries(), 6);
    for (int k = 1; k <= 6; ++k) {
        const Case& c = cases[k - 1];
        SCOPED_TRACE(GDB_ITEMNAMES[c.Kind]);
        const TgdbData d = Db.GetSumdata(k);
        EXPECT_EQ(d.ItemID, k);
        EXPECT_EQ(d.ItemType, c.Kind);
        EXPECT_EQ(d.Closed, c.Closed);
        EXPECT_EQ(d.LatLow, 10.0f);
        EXPECT_EQ(d.LatHigh, 12.0f);
        EXPECT_EQ(d.LongLow, 18.0f);
        EXPECT_EQ(d.LongHigh, 25.0f);
        EXPECT_EQ(d.DataSize, 3);
        // Data blocks follow one another from offset 260, and a three-point polygon takes 24
        // bytes. For example, the third item (k = 3) starts at 260 + 48 = 308.
        EXPECT_EQ(d.DataOffset, 260 + 24 * (k - 1));
        EXPECT_EQ(d.Date, 1.0);
        EXPECT_EQ(d.IntAttrib1, 2);
        EXPECT_EQ(d.ByteAttrib, 3);
        EXPECT_EQ(d.IntAttrib2, 4);
        TgdbPolygon back;
        EXPECT_TRUE(Db.RetrievePolygon(k, back));
        EXPECT_EQ(back, Tri);
    }
    // A border passed Closed = false stays open, which shows that the caller's flag is stored
    // rather than forced.
    Db.AddBorder("open border", Tri, false, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(Db.GetSumdata(7).Closed);
}

TEST_F(GeoDBEdit, EmptyPolygonGetsInvertedBoxAndCurrentOffset) {
    Db.AddTown("t", 0, 0, {1, 1}, 0, 0);
    Db.AddRiver("empty", {}, 0, 0, 0, 0, 0, 0, 0, 0);
    const TgdbData d = Db.GetSumdata(2);
    EXPECT_EQ(d.DataSize, 0);
    // The town before this item wrote no block, so the empty polygon still sits at the first data
    // offset.
    EXPECT_EQ(d.DataOffset, 260);
    // The box is inverted because a min/max scan over zero points leaves its start values.
    EXPECT_EQ(d.LatLow, 90.0f);
    EXPECT_EQ(d.LatHigh, -90.0f);
    EXPECT_EQ(d.LongLow, 180.0f);
    EXPECT_EQ(d.LongHigh, -180.0f);
    // p starts with one point, so the check below shows that RetrievePolygon clears its output
    // instead of keeping old contents.
    TgdbPolygon p{{1, 1}};
    EXPECT_TRUE(Db.RetrievePolygon(2, p));
    EXPECT_TRUE(p.empty());
}

TEST_F(GeoDBEdit, IdentifiersAreNeverReused) {
    Db.AddTown("one", 0, 0, {1, 1}, 0, 0);
    Db.AddTown("two", 0, 0, {2, 2}, 0, 0);
    // Deleting item 1 moves the last item ("two") into record 1.
    Db.DeleteData(1);
    ASSERT_EQ(Db.GetNumEntries(), 1);
    EXPECT_EQ(Db.GetSumdata(1).Name, "two");
    Db.AddTown("three", 0, 0, {3, 3}, 0, 0);
    // The new item gets 3, not the freed 1.
    EXPECT_EQ(Db.GetSumdata(2).ItemID, 3);
    // SearchForItemID returns a record number, with 0 for an identifier that no longer exists.
    EXPECT_EQ(Db.SearchForItemID(1), 0);
    EXPECT_EQ(Db.SearchForItemID(2), 1);
    EXPECT_EQ(Db.SearchForItemID(3), 2);
    EXPECT_TRUE(IndexesMatch(Db));
    // The database is closed and reopened so that the next identifier, 4, must come from the files
    // and not from memory.
    Db.SetDBName("");
    Db.SetDBName(Base);
    Db.AddTown("four", 0, 0, {4, 4}, 0, 0);
    EXPECT_EQ(Db.GetSumdata(3).ItemID, 4);
}

TEST_F(GeoDBEdit, AFileWithTheLargestIdentifierTakesNoMoreItems) {
    Db.AddTown("one", 0, 0, {1, 1}, 0, 0);
    Db.SetDBName("");
    // The data file's header starts with the last identifier given.
    std::vector<uint8_t> data = ReadBytes(Base + ".qyxgdd");
    // The identifier is set to INT32_MAX, so the next item has no identifier left to take. The add
    // throws and leaves the count, the last identifier and the indexes as they were.
    const int32_t last = std::numeric_limits<int32_t>::max();
    // The value is copied in host byte order into the first four bytes of the header.
    std::memcpy(data.data(), &last, 4);
    WriteBytes(Base + ".qyxgdd", data);
    Db.SetDBName(Base);
    ASSERT_EQ(Db.GetLastItemID(), last);
    EXPECT_THROW(Db.AddTown("two", 0, 0, {2, 2}, 0, 0), EQYXGeoDBError);
    EXPECT_EQ(Db.GetNumEntries(), 1);
    EXPECT_EQ(Db.GetLastItemID(), last);
    EXPECT_EQ(Db.GetSumdata(1).Name, "one");
    EXPECT_TRUE(IndexesMatch(Db));
}

TEST_F(GeoDBEdit, NamesAreCutAndBlankFilled) {
    // 70 characters are cut to 63.
    Db.AddTown(TgdbName(std::string(70, 'x')), 0, 0, {0, 0}, 0, 0);
    EXPECT_EQ(Db.GetSumdata(1).Name.Length(), 63);
}

TEST_F(GeoDBEdit, ReplaceKeepsIdentifierAndAppendsBlock) {
    Db.AddTown("t", 0, 0, {1, 1}, 0, 0);
    Db.AddLake("l", Tri, 0, 0, 0, 0, 0, 0, 0, 0);
    const auto size0 = std::filesystem::file_size(Base + ".qyxgdd");
    Db.ReplaceLake(2, "l", Tri, 0, 0, 0, 0, 0, 0, 0, 0);
    // The replacement goes to the end of the file as a new 24-byte block at the old size, and the
    // old block stays behind until a collection.
    EXPECT_EQ(std::filesystem::file_size(Base + ".qyxgdd"), size0 + 24);
    EXPECT_EQ(Db.GetSumdata(2).DataOffset, static_cast<int>(size0));
    EXPECT_EQ(Db.GetSumdata(2).ItemID, 2);

    Db.ReplaceTown(1, "moved", 5, 6, {-40, 170}, 7, 8);
    TgdbData t = Db.GetSumdata(1);
    EXPECT_EQ(t.Name, "moved");
    EXPECT_EQ(t.ItemID, 1);
    EXPECT_EQ(t.LatLow, -40.0f);
    EXPECT_EQ(t.LongHigh, 170.0f);
    // At -40 the town now has the smaller LatLow, so it is first in that index. Its LongHigh of
    // 170 beats the lake's 25, so it is second (last) in the ascending LongHigh index.
    EXPECT_EQ(Db.GetIxLatLow(1).RecNo, 1);
    EXPECT_EQ(Db.GetIxLongHigh(2).RecNo, 1);
    EXPECT_TRUE(IndexesMatch(Db));

    // Item numbers out of range are ignored.
    for (int bad : {0, -1, 3}) {
        // With two entries, 0, -1 and 3 are all out of range. Neither call changes the items, and
        // neither uses up an identifier.
        Db.ReplaceTown(bad, "x", 0, 0, {0, 0}, 0, 0);
        Db.DeleteData(bad);
    }
    EXPECT_EQ(Db.GetNumEntries(), 2);
    EXPECT_EQ(Db.GetSumdata(1).Name, "moved");
    EXPECT_EQ(Db.GetLastItemID(), 2);

    // A kind change by replacing: the town becomes a river.
    Db.ReplaceRiver(1, "river", Tri, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Db.GetSumdata(1).ItemType, gitRiver);
    TgdbPolygon p;
    EXPECT_TRUE(Db.RetrievePolygon(1, p));
    EXPECT_EQ(p, Tri);
    EXPECT_TRUE(IndexesMatch(Db));
}

TEST_F(GeoDBEdit, DeleteMovesLastItemAndKeepsIndexes) {
    // Latitudes k*3%5 give 0, 3, 1, 4, 2, 0 and longitudes 0 to -5, so the indexes hold items in
    // an order different from insertion.
    for (int k = 0; k < 6; ++k)
        Db.AddTown("t" + std::to_string(k), 0, 0, {float(k * 3 % 5), float(-k)}, 0, 0);
    const TgdbData last = Db.GetSumdata(6);
    Db.DeleteData(2);
    ASSERT_EQ(Db.GetNumEntries(), 5);
    EXPECT_EQ(Db.GetSumdata(2).ItemID, last.ItemID);
    EXPECT_TRUE(IndexesMatch(Db));
    Db.DeleteData(5); // the last one: nothing moves
    EXPECT_TRUE(IndexesMatch(Db));
    // Four items remain after two deletions, at 120 bytes per record in the items file.
    EXPECT_EQ(std::filesystem::file_size(Base + ".qyxgds"), 4u * 120);
    // Each index file has four entries in 32 bytes, which is 8 bytes per entry.
    for (int i = 2; i < 7; ++i) EXPECT_EQ(std::filesystem::file_size(Base + GeoExts[i]), 32u);
    while (Db.GetNumEntries() > 0) Db.DeleteData(1);
    EXPECT_TRUE(IndexesMatch(Db));
    // On an empty database GetSumdata returns an item of kind gitUndefined.
    EXPECT_EQ(Db.GetSumdata(1).ItemType, gitUndefined);
}

TEST_F(GeoDBEdit, RetrievalClampsAndRejectsWrongKinds) {
    Db.AddLake("l", Tri, 0, 0, 0, 0, 0, 0, 0, 0);
    Db.AddTown("t", 0, 0, {1, 1}, 0, 0);
    TgdbPolygon p;
    EXPECT_TRUE(Db.RetrievePolygon(0, p)); // item 1
    EXPECT_EQ(p.size(), 3u);
    p.clear();
    EXPECT_FALSE(Db.RetrievePolygon(2, p));
    EXPECT_FALSE(Db.RetrievePolygon(3, p));
    EXPECT_TRUE(p.empty());
    // Record numbers are clamped: -5 reads item 1 and 99 reads the last item.
    EXPECT_EQ(Db.GetSumdata(-5).Name, "l");
    EXPECT_EQ(Db.GetSumdata(99).Name, "t");

    TMetaInfo m;
    char buf[4];
    // Item 1 is a lake, so a BLOB retrieval fails.
    EXPECT_FALSE(Db.RetrieveBLOB(1, m, buf, 4));
    TMemoryStream s;
    s.SetSize(100);
    EXPECT_FALSE(Db.RetrieveBLOB(2, m, &s)); // town: sized to 0
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_FALSE(Db.RetrieveBLOB(1, m, &s)); // polygon: sized to its point count
    EXPECT_EQ(s.GetSize(), 3);
    EXPECT_FALSE(Db.RetrieveBLOB(1, Dir("out.bin"), m));
    EXPECT_FALSE(std::filesystem::exists(Dir("out.bin")));
}

TEST_F(GeoDBEdit, BlobsFromMemoryStreamAndFile) {
    TMetaInfo m;
    m.Caption = "caption";
    m.Descriptor = "desc";
    std::string big(40000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    Db.AddBLOB("mem", 3, 4, 1, 2, 3, 4, 5, 6, m, big.data(), static_cast<int>(big.size()));

    TMemoryStream src;
    src.Write("stream content", 14);
    Db.AddBLOB("str", 0, 0, 0, 0, 0, 0, 0, 0, m, &src);

    const std::string file = Dir("sub/photo.jpg");
    std::filesystem::create_directories(Dir("sub"));
    WriteBytes(file, std::vector<uint8_t>(big.begin(), big.begin() + 20000));
    Db.AddBLOB(file, 0, 0, -1, 1, -2, 2, 0, 0, m);
    // Only the last part of the given name is kept, as "named.png" below shows.
    Db.AddBLOB(file, std::string("x/named.png"), 0, 0, 0, 0, 0, 0, 0, 0, m);
    // The third string is stored as the item's FilePath in place of the source path, as
    // GetMetaInfo shows further down.
    Db.AddBLOB(file, std::string("y/stored.png"), std::string("D:\\archive\\photo.jpg"), 0, 0, 0, 0, 0, 0, 0,
               0, m);

    const TgdbData d1 = Db.GetSumdata(1);
    EXPECT_EQ(d1.ItemType, gitBLOB);
    EXPECT_EQ(d1.DataSize, 40000);
    // The third to sixth numbers after the name feed the box: LatLow 1 and LongHigh 4.
    EXPECT_EQ(d1.LatLow, 1.0f);
    EXPECT_EQ(d1.LongHigh, 4.0f);
    EXPECT_EQ(Db.GetSumdata(3).Name, "photo.jpg");
    EXPECT_EQ(Db.GetSumdata(3).DataSize, 20000);
    EXPECT_NE(Db.GetSumdata(3).Date, 0.0); // the file's modification time
    EXPECT_EQ(Db.GetSumdata(4).Name, "named.png");
    EXPECT_EQ(Db.GetSumdata(5).Name, "stored.png");

    TMetaInfo got;
    std::vector<char> buf(40000);
    EXPECT_TRUE(Db.RetrieveBLOB(1, got, buf.data(), 40000));
    EXPECT_EQ(std::string(buf.begin(), buf.end()), big);
    EXPECT_EQ(got.Caption, "caption");
    EXPECT_EQ(got.Descriptor, "desc");
    // A BLOB added from memory records no file path.
    EXPECT_EQ(got.FilePath, "");

    TMemoryStream out;
    EXPECT_TRUE(Db.RetrieveBLOB(2, got, &out));
    EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), 14), "stream content");

    EXPECT_TRUE(Db.GetMetaInfo(3, got));
    EXPECT_EQ(got.FilePath, file);
    EXPECT_EQ(got.Caption, "caption");
    EXPECT_TRUE(Db.GetMetaInfo(5, got));
    EXPECT_EQ(got.FilePath, "D:\\archive\\photo.jpg");

    EXPECT_TRUE(Db.RetrieveBLOB(3, Dir("copy.jpg"), got));
    EXPECT_EQ(ReadBytes(Dir("copy.jpg")), ReadBytes(file));
    // Empty name or a folder ending in a separator: the item name is appended.
    EXPECT_TRUE(Db.RetrieveBLOB(4, Dir(""), got));
    EXPECT_EQ(ReadBytes(Dir("named.png")), ReadBytes(file));
    std::filesystem::create_directories(Dir("out"));
    // A trailing backslash also counts as a folder, and the item name is appended after it.
    EXPECT_TRUE(Db.RetrieveBLOB(4, Dir("out") + "\\", got));
    EXPECT_EQ(ReadBytes(Dir("out/named.png")), ReadBytes(file));

    // Replacing from a stream.
    TMemoryStream again;
    again.Write("xyz", 3);
    Db.ReplaceBLOB(2, "str2", 0, 0, 0, 0, 0, 0, 0, 0, m, &again);
    EXPECT_TRUE(Db.RetrieveBLOB(2, got, &out));
    EXPECT_EQ(out.GetSize(), 3);
    EXPECT_EQ(Db.GetSumdata(2).Name, "str2");

    // Too small a buffer: error after the meta information has been read.
    ClearMetaInfo(got);
    try {
        Db.RetrieveBLOB(1, got, buf.data(), 39999);
        FAIL();
    } catch (const EQYXGeoDBError& e) {
        EXPECT_STREQ(e.what(),
                     "Component \"\": RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData.");
    }
    EXPECT_EQ(got.Caption, "caption");
}

TEST_F(GeoDBEdit, BlobFailures) {
    TMetaInfo m;
    Db.AddBLOB("", 0, 0, 0, 0, 0, 0, 0, 0, m, "x", 1);
    TMetaInfo got;
    // The target is empty and this item's name is empty too, and the call throws.
    EXPECT_THROW(Db.RetrieveBLOB(1, std::string(), got), EQYXGeoDBError);

    // A missing source file: header and meta block are written, no record is added.
    const auto size0 = std::filesystem::file_size(Base + ".qyxgdd");
    EXPECT_THROW(Db.AddBLOB(Dir("missing.bin"), 0, 0, 0, 0, 0, 0, 0, 0, m), EInOutError);
    EXPECT_EQ(Db.GetNumEntries(), 1);
    // The failed add still used identifier 2.
    EXPECT_EQ(Db.GetLastItemID(), 2);
    // The failed add grew the data file by 1024 bytes, which is its header and meta block.
    EXPECT_EQ(std::filesystem::file_size(Base + ".qyxgdd"), size0 + 1024);
    EXPECT_TRUE(IndexesMatch(Db));

    // An unwritable target.
    EXPECT_THROW(Db.RetrieveBLOB(1, Dir("no/such/dir/x"), got), EInOutError);

    // Replacing a BLOB from memory and from a file.
    Db.ReplaceBLOB(1, "new", 0, 0, 0, 0, 0, 0, 0, 0, m, "abc", 3);
    char b[3];
    EXPECT_TRUE(Db.RetrieveBLOB(1, got, b, 3));
    EXPECT_EQ(std::string(b, 3), "abc");
    WriteBytes(Dir("f.txt"), {'q'});
    Db.ReplaceBLOB(1, Dir("f.txt"), 0, 0, 0, 0, 0, 0, 0, 0, m);
    EXPECT_EQ(Db.GetSumdata(1).Name, "f.txt");
    EXPECT_TRUE(Db.RetrieveBLOB(1, got, b, 3));
    EXPECT_EQ(b[0], 'q');
}

TEST_F(GeoDBEdit, LongSourcePathIsReadInFull) {
    std::string dir = Dir("");
    while (dir.size() < 140) dir += "long_folder_name/";
    std::filesystem::create_directories(dir);
    WriteBytes(dir + "data.bin", {1, 2, 3});
    TMetaInfo m;
    Db.AddBLOB(dir + "data.bin", 0, 0, 0, 0, 0, 0, 0, 0, m);
    EXPECT_EQ(Db.GetSumdata(1).DataSize, 3);
    TMetaInfo got;
    Db.GetMetaInfo(1, got);
    // The stored path is cut to 127 characters, while DataSize shows that the source file was
    // still read in full.
    EXPECT_EQ(got.FilePath.Length(), 127);
}

TEST_F(GeoDBEdit, ProgressReports) {
    std::vector<int> seen;
    Db.OnPercentDone = [&](TObject* Sender, int P) {
        EXPECT_EQ(Sender, &Db);
        seen.push_back(P);
    };
    Db.AddTown("t", 0, 0, {0, 0}, 0, 0);
    EXPECT_EQ(seen, (std::vector<int>{0, 100}));
    seen.clear();
    // Each of the eight points adds one report after the leading 0.
    Db.AddRiver("r", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}, 0, 0, 0, 0, 0, 0, 0,
                0);
    // After point i: i * 100 / 8 rounded half to even (12.5 -> 12, 37.5 -> 38, 62.5 -> 62, 87.5 -> 88).
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 12, 25, 38, 50, 62, 75, 88, 100}));
    seen.clear();
    std::string big(16384 * 2 + 100, 'z');
    TMetaInfo m;
    Db.AddBLOB("b", 0, 0, 0, 0, 0, 0, 0, 0, m, big.data(), static_cast<int>(big.size()));
    // 32868 bytes read in steps of 16384 give 16384/32868 ≈ 49.8% → 50, then 32768/32868 ≈ 99.7% →
    // 100, then the 100-byte rest → 100.
    EXPECT_EQ(seen, (std::vector<int>{0, 50, 100, 100}));
    seen.clear();
    Db.SetReportProgress(false);
    Db.AddTown("quiet", 0, 0, {0, 0}, 0, 0);
    EXPECT_TRUE(seen.empty());
    Db.SetReportProgress(true);
    TgdbPolygon p;
    Db.RetrievePolygon(1, p); // a town: 0 and 100 all the same
    EXPECT_EQ(seen, (std::vector<int>{0, 100}));
    seen.clear();
    TMetaInfo got;
    TMemoryStream s;
    Db.RetrieveBLOB(1, got, &s);
    // Item 1 is the town "t", so the BLOB retrieval reports its start twice and never reaches 100.
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));
}

TEST_F(GeoDBEdit, UpdatesAndNameSearch) {
    Db.AddTown("Zürich", 0, 0, {47.37f, 8.54f}, 0, 0);
    Db.AddLake("Lake Geneva", Tri, 0, 0, 0, 0, 0, 0, 0, 0);
    Db.AddTown("Geneva", 0, 0, {46.2f, 6.15f}, 0, 0);
    TgdbName n = "GENEVA";
    // The match ignores case and takes the whole name, so "Lake Geneva" is passed over, and n is
    // rewritten to the stored spelling.
    EXPECT_EQ(Db.SearchData(n), 3);
    EXPECT_EQ(n, "Geneva");
    n = "gen";
    // With a last argument of 1, "gen" finds Geneva but not Lake Geneva, so the match runs from
    // the start of the name.
    EXPECT_EQ(Db.SearchData(n, gitUndefined, 1, 1), 3);
    n = "geneva";
    // With 2, "geneva" also matches inside "Lake Geneva", and the kind filter keeps only lakes.
    EXPECT_EQ(Db.SearchData(n, gitLake, 1, 2), 2);
    EXPECT_EQ(n, "Lake Geneva");
    n = "geneva";
    // Starting at item 3 skips the lake even though it would match.
    EXPECT_EQ(Db.SearchData(n, gitUndefined, 3, 2), 3);
    n = "nowhere";
    EXPECT_EQ(Db.SearchData(n), 0);

    TgdbData d = Db.GetSumdata(1);
    d.Name = "Zurich";
    d.LatLow = d.LatHigh = 10;
    d.ItemID = 99;
    d.DataOffset = 5;
    // ItemID and DataOffset from d are ignored. The town keeps identifier 1 and its offset -1,
    // which marks that it has no data block.
    EXPECT_TRUE(Db.UpdateBasicData(1, d));
    // Record 4 does not exist among three items, so the update fails.
    EXPECT_FALSE(Db.UpdateBasicData(4, d));
    EXPECT_EQ(Db.GetSumdata(1).Name, "Zurich");
    EXPECT_EQ(Db.GetSumdata(1).ItemID, 1);
    EXPECT_EQ(Db.GetSumdata(1).DataOffset, -1);
    EXPECT_EQ(Db.GetIxLatLow(1).RecNo, 1);
    EXPECT_TRUE(IndexesMatch(Db));

    TMetaInfo m;
    // Meta information exists only for BLOBs, so this fails for the town and for the lake.
    EXPECT_FALSE(Db.UpdateMetaInfo(1, m));
    EXPECT_FALSE(Db.GetMetaInfo(2, m));
}

TEST_F(GeoDBEdit, GarbageCollectionKeepsEveryLiveBlock) {
    TMetaInfo m;
    m.Kwd = "k";
    Db.AddLake("a", Tri, 0, 0, 0, 0, 0, 0, 0, 0);
    Db.AddBLOB("b", 0, 0, 0, 0, 0, 0, 0, 0, m, "hello", 5);
    Db.AddRiver("c", Tri, 0, 0, 0, 0, 0, 0, 0, 0);
    Db.ReplaceLake(1, "a", {{1, 2}}, 0, 0, 0, 0, 0, 0, 0, 0);
    Db.DeleteData(3);
    Db.AddTown("t", 0, 0, {1, 1}, 0, 0);
    const auto before = std::filesystem::file_size(Base + ".qyxgdd");
    // The lake's 24-byte block was replaced by an 8-byte one, and the deleted river freed another
    // 24 bytes, so 48 bytes are collected. The town adds none.
    EXPECT_EQ(Db.GarbageCollection(), 48);
    EXPECT_EQ(std::filesystem::file_size(Base + ".qyxgdd"), before - 48);
    Db.SetDBName("");
    // A separate instance reads what the collection left on disk, not cached state.
    TGeoDB fresh(nullptr);
    fresh.SetDBName(Base);
    TgdbPolygon p;
    EXPECT_TRUE(fresh.RetrievePolygon(1, p));
    EXPECT_EQ(p, (TgdbPolygon{{1, 2}}));
    char buf[5];
    TMetaInfo got;
    EXPECT_TRUE(fresh.RetrieveBLOB(2, got, buf, 5));
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(got.Kwd, "k");
    EXPECT_TRUE(IndexesMatch(fresh));

    fresh.ExportDataDebug(Dir("debug.txt"));
    const auto txt = ReadBytes(Dir("debug.txt"));
    const std::string s(txt.begin(), txt.end());
    // The export counts the three live items and writes CRLF line ends with semicolon-separated
    // fields.
    EXPECT_NE(s.find("Items: 3\r\n"), std::string::npos);
    EXPECT_NE(s.find(";BLOB;b;"), std::string::npos);
}

} // namespace
} // namespace qyx::test

/*
 * Builds the record-time list rows from the stored RC record files in three views: per racecourse
 * course, JRA-wide per course, and G1 races. Scan_RecList reads each RC line through the fields
 * RcFields resolves, filters it by view and turns it into a row with recRow. For each groupKey it
 * keeps only the row that better prefers; the Jra view first seeds the groups with the older rows
 * from Set_OldRec_Rows. Fin_RecRow completes a kept row's race name and jockey from the RA and KS
 * records, and the two sort functions order the grid through hidden key columns. The kG1 table
 * drives the G1 name, order and course checks.
 */
#include "lists/rec_list.h"

#include "lists/list_helpers.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/class_labels.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/person.h"
#include "store/race.h"
#include "store/rectime.h"
#include "store/text_helpers.h"

namespace {

// One G1 race: the order key it sorts by, the short name rows show, the special race number that
// identifies it, the racecourse, track and distance codes its records must match, and the full
// name that Cnv_G1_ShortName maps from.
struct G1Row {
    const char* order;
    const char16_t* name;
    const char* tokuNum; // "" for none
    const char *jyo, *track, *kyori; // "" for none
    const char16_t* fullName;
};

// Orders 01 to 25 carry a course, so Chk_G1_Course can pass them. Orders 101 to 103 have no
// special number and no course, so only their names convert and their records never pass the G1
// filter.
const G1Row kG1[] = {
    {"01", u"フェブラリー", "0020", "05", "23", "1600", u"フェブラリーステークス"},
    {"02", u"高松宮記念", "0019", "07", "11", "1200", u"高松宮記念"},
    {"03", u"大阪杯", "0045", "09", "17", "2000", u"大阪杯"},
    {"04", u"桜花賞", "0001", "09", "18", "1600", u"桜花賞"},
    {"05", u"皐月賞", "0002", "06", "17", "2000", u"皐月賞"},
    {"06", u"天皇賞（春）", "0006", "08", "18", "3200", u"天皇賞（春）"},
    {"07", u"ＮＨＫマイル", "0017", "05", "11", "1600", u"ＮＨＫマイルカップ"},
    {"08", u"ヴィクトリア", "0202", "05", "11", "1600", u"ヴィクトリアマイル"},
    {"09", u"優駿牝馬", "0003", "05", "11", "2400", u"優駿牝馬"},
    {"10", u"東京優駿", "0004", "05", "11", "2400", u"東京優駿"},
    {"11", u"安田記念", "0010", "05", "11", "1600", u"安田記念"},
    {"12", u"宝塚記念", "0009", "09", "17", "2200", u"宝塚記念"},
    {"13", u"スプリンタＳ", "0016", "06", "18", "1200", u"スプリンターズステークス"},
    {"14", u"秋華賞", "0018", "08", "17", "2000", u"秋華賞"},
    {"15", u"菊花賞", "0005", "08", "18", "3000", u"菊花賞"},
    {"16", u"天皇賞（秋）", "0007", "05", "11", "2000", u"天皇賞（秋）"},
    {"17", u"エリザベス杯", "0011", "08", "18", "2200", u"エリザベス女王杯"},
    {"18", u"マイルＣＳ", "0014", "08", "18", "1600", u"マイルチャンピオンシップ"},
    {"19", u"ジャパンＣ", "0015", "05", "11", "2400", u"ジャパンカップ"},
    {"20", u"チャンピオン", "0200", "07", "23", "1800", u"チャンピオンズカップ"},
    {"21", u"ＪＣダート", "", "09", "24", "1800", u"ジャパンカップダート"},
    {"22", u"阪神ＪＦ", "0013", "09", "18", "1600", u"農林水産省賞典　阪神ジュベナイルフィリーズ"},
    {"23", u"朝日杯ＦＳ", "0012", "09", "18", "1600", u"朝日杯フューチュリティステークス"},
    {"24", u"有馬記念", "0008", "06", "17", "2500", u"有馬記念"},
    {"25", u"ホープフルＳ", "0135", "06", "17", "2000", u"ホープフルステークス"},
    {"101", u"高松宮杯", "", "", "", "", u"高松宮杯"},
    {"102", u"阪神３歳牝Ｓ", "", "", "", "", u"阪神３歳牝馬ステークス"},
    {"103", u"朝日杯３歳Ｓ", "", "", "", "", u"朝日杯３歳ステークス"},
};

// Linear search by short name; null for a name not in the table, which callers turn into order 999
// or a failed course check.
const G1Row* g1ByName(const QString& name)
{
    for (const G1Row& r : kG1)
        if (name == QString::fromUtf16(r.name))
            return &r;
    return nullptr;
}

// Columns.
enum Col {
    // Some columns hold the code or sort key of a neighbouring text column, e.g. cKind is sorted
    // by cRecKubun and cJockey by cJockeyKana (see Srt_RecList).
    cAgeGroup = 0, cG1Name = 1, cG1Key = 2, cG1Syubetu = 3, cG1Order = 4, cCrsName = 5, cCrsJyo = 6, cCourse = 7,
    cTrack = 8, cKyori = 9, cSurface = 10, cTime = 11, cTenths = 12, cKind = 13, cRecKubun = 14, cDateText = 15,
    cDate = 16, cJyoName = 17, cJyo = 18, cTenko = 19, cTenkoCD = 20, cGoing = 21, cGoingCD = 22, cRaceName = 23,
    cRaceKey = 24, cSyubetu = 25, cHorse = 26, cKetto = 27, cSexAge = 28, cSex = 29, cAge = 30, cFutan = 31,
    cJockey = 32, cJockeyCode = 33, cJockeyKana = 34
};

// The fields of an RC line and its first holder, resolved once.
struct RcFields {
    // f[i] lines up with the enum after names, so fYear is f[0] and fToku is f[14].
    Field f[15];
    Field holder;
    static const char* const names[15];
    // Looks each name up in RC_Layout; Scan_RecList keeps one static instance, so this runs on its
    // first call only.
    RcFields()
    {
        for (int i = 0; i < 15; ++i)
            f[i] = RC_Layout().field(QString::fromLatin1(names[i]));
        holder = RC_Layout().field(QStringLiteral("RecUmaInfo1"));
    }
};
// The order here must match the enum that follows, which indexes both f and the QString array that
// recRow reads.
const char* const RcFields::names[15] = {"Year", "MonthDay", "JyoCD", "Kyori", "TrackCD", "RecTime",
                                          "RecKubun", "TenkoCD", "SibaBabaCD", "DirtBabaCD", "Hondai", "RaceNum",
                                          "SyubetuCD", "RecInfoKubun", "TokuNum"};
enum { fYear, fMonthDay, fJyo, fKyori, fTrack, fRecTime, fRecKubun, fTenko, fSiba, fDirt, fHondai, fRaceNum,
       fSyubetu, fInfo, fToku };

// The first record holder's block, cut and trimmed.
struct UmaInfo {
    QString ktnum, uname, sexcd, futan, kshcd, kshnm;
};
// Offsets are 1-based within the holder block: the number is bytes 1–10, the name 11–46, the sex
// byte 49, the weight 89–91, the jockey code 92–96 and the jockey name 97–130. Each part is
// trimmed and converted from Shift-JIS.
UmaInfo cutHolder(const QByteArray& block)
{
    auto part = [&](int from, int len) { return Cnv_SJIS_Uni(Trm_Ansi_Both(block.mid(from - 1, len))); };
    return {part(1, 10), part(11, 36), part(49, 1), part(89, 3), part(92, 5), part(97, 34)};
}

// Sort group of a course text by its first character: turf 1, dirt 2, obstacle 3, anything else 4.
// The result is stored in cSurface.
QString surfaceGroup(const QString& course)
{
    if (course.startsWith(u'芝'))
        return QStringLiteral("1");
    if (course.startsWith(u'ダ'))
        return QStringLiteral("2");
    if (course.startsWith(u'障'))
        return QStringLiteral("3");
    return QStringLiteral("4");
}

// Label of a record kind code; any code other than 1, 3 or 4 gives an empty text.
QString kindText(const QString& k)
{
    if (k == u"1")
        return QStringLiteral("基準");
    if (k == u"3")
        return QStringLiteral("参考");
    if (k == u"4")
        return QStringLiteral("備考");
    return QString();
}

// The row of a line that takes part, in the columns of the view.
QStringList recRow(RecView v, const QString (&f)[15], const UmaInfo& h, const QString& ageGroup, int age,
                   const QString& g1Name)
{
    // Starts with kRecListCols empty cells; columns the view does not set stay empty.
    QStringList r(kRecListCols);
    const QString date = f[fYear] + f[fMonthDay];
    const QString course = Cnv_TrackCD_Short(f[fTrack], f[fKyori]);
    r[cAgeGroup] = ageGroup;
    if (v == RecView::G1) {
        r[cG1Name] = g1Name;
        r[cG1Key] = date + f[fJyo] + f[fRaceNum];
        r[cG1Syubetu] = f[fSyubetu];
        r[cG1Order] = Cnv_G1_Order(g1Name);
        r[cCrsName] = f[fToku];
    }
    if (v == RecView::Course) {
        r[cCrsName] = Cnv_JyoCD_Name(f[fJyo]);
        r[cCrsJyo] = f[fJyo];
        const int track = numfmt::strToIntDef(f[fTrack], 0);
        // Only the Course view adds the suffix: track codes 12 and 18 add 外, 10 and 29 add 直.
        // Other views keep the plain course text, which the Jra view's group key uses.
        r[cCourse] = course + (track == 12 || track == 18 ? QStringLiteral("外")
                               : track == 10 || track == 29 ? QStringLiteral("直")
                                                            : QString());
    } else {
        r[cCourse] = course;
        r[cJyoName] = Cnv_JyoCD_Name(f[fJyo]);
        r[cJyo] = f[fJyo];
    }
    r[cTrack] = f[fTrack];
    r[cKyori] = f[fKyori];
    r[cSurface] = surfaceGroup(course);
    const QString t = f[fRecTime];
    // The stored time is four digits: "1234" shows as 1.23.4. cTenths keeps the value from
    // Cnv_Time_Tenths, which better compares.
    r[cTime] = t.mid(0, 1) + u'.' + t.mid(1, 2) + u'.' + t.mid(3, 1);
    r[cTenths] = QString::number(Cnv_Time_Tenths(t));
    r[cKind] = kindText(f[fRecKubun]);
    r[cRecKubun] = f[fRecKubun];
    r[cDateText] = date.left(4) + u'.' + date.mid(4, 2) + u'.' + date.mid(6, 2);
    r[cDate] = date;
    r[cTenko] = Cnv_TenkoCD_Name(f[fTenko]);
    r[cTenkoCD] = f[fTenko];
    QString going, goingCD;
    // Turf code, then dirt code: names other than ** are joined for display, and codes above zero
    // are joined into cGoingCD, which the going column sorts by.
    for (int i : {int(fSiba), int(fDirt)}) {
        const QString name = Cnv_BabaCD_Name(f[i]);
        if (name != u"**")
            going += name;
        if (numfmt::strToIntDef(f[i], 0) > 0)
            goingCD += f[i];
    }
    r[cGoing] = going;
    r[cGoingCD] = goingCD;
    if (v != RecView::G1) {
        // A record without a main race name gets <一般戦>; Fin_RecRow may later replace it with the
        // RA record's name.
        r[cRaceName] = f[fHondai].isEmpty() ? QStringLiteral("<一般戦>") : f[fHondai];
        r[cRaceKey] = date + f[fJyo] + f[fRaceNum];
        r[cSyubetu] = f[fSyubetu];
    }
    r[cHorse] = h.uname;
    r[cKetto] = h.ktnum;
    // An unknown birth year (0) shows the sex alone, not the race year as the age.
    const QString ageText = age > 0 ? QString::number(age) : QString();
    r[cSexAge] = Cnv_SexCD_Name(h.sexcd) + ageText;
    r[cSex] = h.sexcd;
    r[cAge] = ageText;
    // The weight is three digits with one decimal: "570" shows as 57.0.
    r[cFutan] = h.futan.mid(0, 2) + u'.' + h.futan.mid(2, 1);
    r[cJockey] = h.kshnm;
    r[cJockeyCode] = h.kshcd;
    return r;
}

// The group of a row and whether a new row beats the kept one.
QString groupKey(RecView v, const QStringList& r)
{
    switch (v) {
    case RecView::Course:
        return r[cAgeGroup] + u'\x1f' + r[cCrsJyo] + u'\x1f' + r[cTrack] + u'\x1f' + r[cKyori];
    case RecView::Jra:
        return r[cAgeGroup] + u'\x1f' + r[cCourse];
    case RecView::G1:
        return r[cG1Name];
    }
    return QString();
}

// G1 keeps the latest date; other views keep the fastest time in tenths. Both comparisons are
// strict, so a tie keeps the row already kept. Text that doesn't parse counts as 0.
bool better(RecView v, const QStringList& now, const QStringList& kept)
{
    if (v == RecView::G1)
        return numfmt::strToIntDef(now[cDate], 0) > numfmt::strToIntDef(kept[cDate], 0);
    return numfmt::strToIntDef(now[cTenths], 0) < numfmt::strToIntDef(kept[cTenths], 0);
}

// Sorts the whole grid once per key, in the order given and all in one direction; the bool of each
// pair selects a numeric comparison.
void sortKeys(StringGridModel& grid, std::initializer_list<std::pair<int, bool>> keys, bool asc)
{
    for (const auto& [col, numeric] : keys)
        Srt_Grid_Dir(grid, col, numeric, asc);
}

} // namespace

// Maps a record's special race number to the G1 short name. Table rows without a number are
// skipped, and any other race keeps its main name.
QString Cnv_TokuNum_G1(const QString& Hondai, const QString& TokuNum)
{
    for (const G1Row& r : kG1)
        if (*r.tokuNum && TokuNum == QLatin1String(r.tokuNum))
            return QString::fromUtf16(r.name);
    return Hondai;
}

// Returns "999" for a name outside the table, which Scan_RecList's range of 1 to 99 rejects.
QString Cnv_G1_Order(const QString& name)
{
    const G1Row* r = g1ByName(name);
    return r ? QString::fromLatin1(r->order) : QStringLiteral("999");
}

// True only when the name is in the table with a course and all three codes match, e.g. 有馬記念
// passes only at 06, track 17, 2500.
bool Chk_G1_Course(const QString& name, const QString& JyoCD, const QString& TrackCD, const QString& Kyori)
{
    const G1Row* r = g1ByName(name);
    return r && *r->jyo && JyoCD == QLatin1String(r->jyo) && TrackCD == QLatin1String(r->track) &&
           Kyori == QLatin1String(r->kyori);
}

// Maps a full G1 name to its short name; other names come back unchanged.
QString Cnv_G1_ShortName(const QString& name)
{
    for (const G1Row& r : kG1)
        if (name == QString::fromUtf16(r.fullName))
            return QString::fromUtf16(r.name);
    return name;
}

// Racecourse, track and distance combinations left out of the Course view; every other combination
// passes.
bool Chk_Rec_Course(const QString& JyoCD, const QString& TrackCD, const QString& Kyori)
{
    static const char* const dead[15][3] = {
        {"01", "24", "1500"}, {"01", "24", "1800"}, {"08", "24", "1700"}, {"08", "54", "3270"}, {"08", "52", "3290"},
        {"09", "17", "1600"}, {"09", "17", "2500"}, {"09", "17", "3200"}, {"09", "24", "1700"}, {"09", "52", "3000"},
        {"09", "52", "3140"}, {"09", "52", "3150"}, {"09", "54", "3150"}, {"09", "54", "3170"}, {"09", "52", "3200"}};
    for (const auto& d : dead)
        if (JyoCD == QLatin1String(d[0]) && TrackCD == QLatin1String(d[1]) && Kyori == QLatin1String(d[2]))
            return false;
    return true;
}

// At a racecourse in the table, only dates strictly after its listed date pass: at 03, 19970614
// passes and 19970613 does not. Other racecourses always pass. A date that doesn't parse counts as
// 0 and so fails at a listed racecourse.
bool Chk_Crs_Renewal(const QString& Date, const QString& JyoCD)
{
    static const QHash<QString, int> rebuilt = {
        {"03", 19970613}, {"04", 20010713}, {"05", 20030425}, {"07", 20120302}, {"10", 19990716}};
    const auto it = rebuilt.constFind(JyoCD);
    return it == rebuilt.constEnd() || numfmt::strToIntDef(Date, 0) > *it;
}

// Birth year of a few horses by name, used when the record's number gives no year; 0 for any other
// name.
int Get_OldHorse_Birth(const QString& name)
{
    static const QHash<QString, int> births = {
        {QStringLiteral("キタカミ"), 1963}, {QStringLiteral("ヤマピット"), 1964},
        {QStringLiteral("エルフォルク"), 1972}, {QStringLiteral("ニシノグリーン"), 1975}};
    return births.value(name, 0);
}

// Shared store of fixed-length old record texts that Set_OldRec_Rows reads; empty until something
// appends to it.
QList<QByteArray>& recOldRows()
{
    static QList<QByteArray> rows;
    return rows;
}

// Shared map from jockey name to kana; Get_OldJockey_Kana falls back to the name itself.
QHash<QString, QString>& recOldJockeyKana()
{
    static QHash<QString, QString> kana;
    return kana;
}

QString Get_OldJockey_Kana(const QString& name)
{
    return recOldJockeyKana().value(name, name);
}

std::vector<QStringList> Set_OldRec_Rows()
{
    // (first byte, length, column) of each chunk of a 177-byte text.
    static const int cuts[][3] = {{1, 4, 0},    {5, 6, 7},    {11, 2, 8},   {13, 4, 9},   {17, 1, 10},
                                  {18, 6, 11},  {24, 4, 12},  {28, 1, 14},  {29, 10, 15}, {39, 8, 16},
                                  {47, 4, 17},  {51, 2, 18},  {53, 4, 19},  {57, 1, 20},  {58, 4, 21},
                                  {62, 2, 22},  {64, 12, 24}, {76, 2, 25},  {78, 36, 26}, {114, 10, 27},
                                  {124, 4, 28}, {128, 1, 29}, {129, 2, 30}, {131, 4, 31}, {135, 8, 32},
                                  {143, 5, 33}, {148, 30, 34}};
    std::vector<QStringList> rows;
    // Each text becomes a row through the cuts table. Columns that are not cut (1 to 6, 13 and 23)
    // stay empty, and a shorter text leaves its later cells short or empty.
    for (const QByteArray& text : recOldRows()) {
        QStringList r(kRecListCols);
        for (const auto& c : cuts)
            r[c[2]] = Cnv_SJIS_Uni(Trm_Ansi_Both(text.mid(c[0] - 1, c[1])));
        rows.push_back(r);
    }
    return rows;
}

std::vector<BrowseColumn> RecList_Columns(RecView v)
{
    // Every column starts with an empty header and width -1. Each view then sets the header and
    // width of the columns it lists by column number, e.g. 26 is cHorse.
    std::vector<BrowseColumn> cols(kRecListCols, BrowseColumn{u"", -1});
    auto show = [&](std::initializer_list<std::tuple<int, const char16_t*, int>> shown) {
        for (const auto& [c, h, w] : shown)
            cols[std::size_t(c)] = {h, w};
    };
    switch (v) {
    case RecView::Course:
        show({{0, u"世代", 28}, {5, u"場名", 30}, {7, u"距離", 55}, {11, u"タイム", 40}, {13, u"区分", 30},
              {15, u"日付", 58}, {19, u"天候", 30}, {21, u"馬場", 30}, {23, u"レース名", 80}, {26, u"馬名", 110},
              {28, u"性齢", 30}, {31, u"斤量", 30}, {32, u"騎手名", 55}});
        break;
    case RecView::Jra:
        show({{0, u"世代", 28}, {7, u"距離", 55}, {11, u"タイム", 40}, {15, u"日付", 58}, {17, u"場名", 30},
              {19, u"天候", 30}, {21, u"馬場", 30}, {23, u"レース名", 80}, {26, u"馬名", 110}, {28, u"性齢", 30},
              {31, u"斤量", 30}, {32, u"騎手名", 55}});
        break;
    case RecView::G1:
        show({{0, u"世代", -1}, {1, u"レース名", 80}, {7, u"距離", 55}, {11, u"タイム", 40}, {13, u"区分", 30},
              {15, u"日付", 58}, {17, u"場名", 30}, {19, u"天候", 30}, {21, u"馬場", 30}, {26, u"馬名", 110},
              {28, u"性齢", 30}, {31, u"斤量", 30}, {32, u"騎手名", 55}});
        break;
    }
    return cols;
}

std::vector<QStringList> Scan_RecList(RecView v, const QString& crsName, bool noObstacle,
                                      const std::function<bool()>& goOn)
{
    // Resolved on the first call and reused by later ones.
    static const RcFields rc;
    QString mask = QStringLiteral("*.sdt");
    // The Course view with a known racecourse reads only that racecourse's RC<code>.sdt; an
    // unknown name reads every file.
    if (v == RecView::Course) {
        const QString code = Cnv_Name_JyoCD(crsName);
        if (!code.isEmpty())
            mask = QStringLiteral("RC") + code + QStringLiteral(".sdt");
    }
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("RC/"), files, mask, true);

    std::vector<QStringList> rows;
    QHash<QString, std::size_t> groups;
    // The first row of a group is appended and its index remembered. A later row replaces it in
    // place only if better says so, so rows stay in the order their groups first appeared.
    auto place = [&](QStringList&& row) {
        const QString key = groupKey(v, row);
        const auto it = groups.constFind(key);
        if (it == groups.constEnd()) {
            groups.insert(key, rows.size());
            rows.push_back(std::move(row));
        } else if (better(v, row, rows[*it])) {
            rows[*it] = std::move(row);
        }
    };
    // The Jra view seeds the groups with the old rows, so a stored record replaces one only with a
    // strictly faster time.
    if (v == RecView::Jra)
        for (QStringList& r : Set_OldRec_Rows())
            place(std::move(r));

    bool stopped = false;
    for (const QString& path : files) {
        forEachWholeLine(path, RC_Layout().lineLen(), [&](const QByteArray& line) {
            // goOn is asked before every line. Once it says false, the flag makes the rest of this
            // file's lines return and the loop stops before the next file. An empty goOn never
            // stops the scan.
            if (stopped || (goOn && !goOn())) {
                stopped = true;
                return;
            }
            QString f[15];
            for (int i = 0; i < 15; ++i)
                f[i] = fieldText(line, rc.f[i]);
            const UmaInfo h = cutHolder(line.mid(rc.holder.pos - 1, rc.holder.width));
            const QString course = Cnv_TrackCD_Short(f[fTrack], f[fKyori]);
            const int syubetu = numfmt::strToIntDef(f[fSyubetu], 0);
            const int year = numfmt::strToIntDef(f[fYear], 0);
            QString g1Name;
            QString ageGroup;
            int age = 0;
            // Only lines of info kind 2 whose G1 name has a matching course and an order from 1 to
            // 99 take part. The birth year is the first four digits of the horse's number: 2017 in
            // a 2020 record gives age 3.
            if (v == RecView::G1) {
                if (f[fInfo] != u"2")
                    return;
                g1Name = Cnv_TokuNum_G1(f[fHondai], f[fToku]);
                const int order = numfmt::strToIntDef(Cnv_G1_Order(g1Name), 0);
                if (!Chk_G1_Course(g1Name, f[fJyo], f[fTrack], f[fKyori]) || order < 1 || order > 99)
                    return;
                const int birth = numfmt::strToIntDef(h.ktnum.left(4), 0);
                age = birth > 0 ? year - birth : 0;
                // Race kinds 11 and 21 form the two-year-old group; every other kind is 古馬.
                ageGroup = f[fSyubetu] == u"11" || f[fSyubetu] == u"21" ? QStringLiteral("２歳") : QStringLiteral("古馬");
            } else {
                // Only kinds 11 to 19 take part, and obstacle courses are dropped when asked. The
                // Course view also drops the listed combinations and records dated on or before a
                // racecourse's listed date.
                if (noObstacle && course.startsWith(u'障'))
                    return;
                if (syubetu < 11 || syubetu > 19)
                    return;
                if (v == RecView::Course &&
                    (!Chk_Rec_Course(f[fJyo], f[fTrack], f[fKyori]) || !Chk_Crs_Renewal(f[fYear] + f[fMonthDay], f[fJyo])))
                    return;
                int birth = numfmt::strToIntDef(h.ktnum.left(4), 0);
                if (birth < 1)
                    birth = Get_OldHorse_Birth(h.uname);
                age = birth > 0 ? year - birth : 0;
                // Any age other than 2, including an unknown 0, falls in ３上.
                ageGroup = age == 2 ? QStringLiteral("２歳") : QStringLiteral("３上");
            }
            place(recRow(v, f, h, ageGroup, age, g1Name));
        });
        if (stopped)
            break;
    }
    return rows;
}

void Fin_RecRow(RecView v, QStringList& row)
{
    // The race key holds year, month-day, racecourse and race number in 4, 4, 2 and 2 characters.
    // With an RA record, the name is its short name or, when that is empty, the class text built
    // from kind, condition code and date. Without one, an empty name becomes <一般戦> and a G1 full
    // name becomes its short name.
    if (v != RecView::G1) {
        const QString key = row[cRaceKey];
        const QByteArray ra = Fnd_RA_Rec(key.mid(0, 4), key.mid(4, 4), key.mid(8, 2), key.mid(10, 2));
        if (!ra.isEmpty()) {
            const QString name = lineField(ra, Get_RA_FieldA, "Ryakusyo6");
            row[cRaceName] = !name.isEmpty()
                                 ? name
                                 : Cnv_Class_Kyu(row[cSyubetu], lineField(ra, Get_RA_FieldA, "JyokenCD5"), key.left(8));
        } else {
            row[cRaceName] = row[cRaceName].isEmpty() ? QStringLiteral("<一般戦>") : Cnv_G1_ShortName(row[cRaceName]);
        }
    }
    // A jockey found in the KS records gives the short name and its kana. Otherwise full-width
    // spaces are removed from the stored name and, outside G1, the kana comes from the old-jockey
    // map, which falls back to the name.
    const QByteArray ks = Fnd_KS_Rec(row[cJockeyCode]);
    const QString shortName = lineField(ks, Get_KS_FieldA, "KisyuRyakusyo");
    if (!shortName.isEmpty()) {
        row[cJockey] = shortName;
        row[cJockeyKana] = lineField(ks, Get_KS_FieldA, "KisyuNameKana");
    } else {
        row[cJockey] = Rep_SJIS_All(row[cJockey], QStringLiteral("　"), QString());
        if (v != RecView::G1)
            row[cJockeyKana] = Get_OldJockey_Kana(row[cJockey]);
    }
}

// Sorts only when there is more than one row, and returns the header state to show: the column,
// ascending.
GridSort Srt_RecList_Initial(StringGridModel& grid, RecView v, int rows)
{
    switch (v) {
    case RecView::Course:
        if (rows > 1)
            sortKeys(grid, {{cTrack, true}, {cKyori, true}, {cSurface, true}, {cAgeGroup, false}, {cCrsJyo, true}}, true);
        return {cCrsName, true};
    case RecView::Jra:
        if (rows > 1)
            sortKeys(grid, {{cTrack, true}, {cKyori, true}, {cSurface, true}, {cAgeGroup, false}}, true);
        return {cAgeGroup, true};
    case RecView::G1:
        if (rows > 1)
            sortKeys(grid, {{cG1Order, true}}, true);
        return {cG1Name, true};
    }
    return {};
}

// A header click sorts by key columns. The four coded columns sort as text by the column after
// them (cKind by cRecKubun, cJyoName by cJyo, cTenko by cTenkoCD, cGoing by cGoingCD). Sex-age
// sorts by sex then age, the jockey by kana, and any other column by its own text.
void Srt_RecList(StringGridModel& grid, int col, bool asc)
{
    switch (col) {
    case cG1Name:
        sortKeys(grid, {{cG1Order, true}}, asc);
        break;
    case cCrsName:
        sortKeys(grid, {{cTrack, true}, {cKyori, true}, {cSurface, true}, {cAgeGroup, false}, {cCrsJyo, true}}, asc);
        break;
    case cCourse:
        sortKeys(grid, {{cTrack, true}, {cKyori, true}, {cSurface, true}}, asc);
        break;
    case cKind:
    case cJyoName:
    case cTenko:
    case cGoing:
        Srt_Grid_Dir(grid, col + 1, false, asc);
        break;
    case cSexAge:
        sortKeys(grid, {{cSex, true}, {cAge, true}}, asc);
        break;
    case cJockey:
        Srt_Grid_Dir(grid, cJockeyKana, false, asc);
        break;
    default:
        Srt_Grid_Dir(grid, col, false, asc);
        break;
    }
}

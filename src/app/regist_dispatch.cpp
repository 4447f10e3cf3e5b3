// The record dispatch: one table from the two-letter record type to the copy routine, the key
// shown on the window, the record date and the store writer.
#include "app/regist_runs.h"

#include "app/regist_state.h"
#include "platform/jvlink.h"
#include "store/glb_dclr.h"

#include <algorithm>
#include <vector>

namespace {

// Field values cut from a typed buffer, in the order of the type's field list.
using Vals = std::vector<QByteArray>;

enum class RaceAdd { NotTaken, Taken, SkipAfterEnd };
// The conversion of an older store: the type taken as in the other runs, taken through its older
// routines, or its file passed over.
enum class Conv { Same, Older, NotTaken };

// The older-layout routines of a type; a routine left null is the type's own.
struct Older {
    bool (*copy)(const QByteArray& src, int len);
    const char* buffer;
    const Layout& (*layout)();
    WriteResult (*write)(const Vals& v);
};

struct TypeEntry {
    const char* type;
    bool (*copy)(const QByteArray& src, int len);
    const char* buffer;
    const Layout& (*layout)();
    std::vector<const char*> fields;
    // The key shown on the window, built from the fields (Shift-JIS).
    QByteArray (*label)(const Vals& v);
    // Fields that make the record date: 0 (no date), 1 (a yyyymmdd field) or 2 (Year, MonthDay);
    // always the first fields of the list.
    int dateFields;
    int dateFloor; // lowest record date written whatever the filter (0: none)
    WriteResult (*write)(const Vals& v);
    RaceAdd raceAdd;
    Conv conv = Conv::Same;
    Older older = {};
};

QByteArray t(const QByteArray& v) { return Trm_Ansi_Both(v); }
QString s(const QByteArray& v) { return QString::fromLatin1(v); }

QByteArray join(std::initializer_list<QByteArray> parts)
{
    QByteArray out;
    for (const QByteArray& p : parts) {
        if (!out.isEmpty())
            out += ' ';
        out += p;
    }
    return out;
}

// Labels over the field lists below.
QByteArray raceLabel(const Vals& v) { return join({v[0] + v[1], v[2], v[3]}); }
QByteArray dateLabel(const Vals& v) { return v[0] + v[1]; }
QByteArray twoTrimmed(const Vals& v) { return join({t(v[0]), t(v[1])}); }
QByteArray runnerLabel(const Vals& v) { return join({v[0] + v[1], v[2], v[3], t(v[4]), t(v[5])}); }
QByteArray placingLabel(const Vals& v) { return join({v[0] + v[1], v[2], v[3], v[4]}); }
QByteArray breedingLabel(const Vals& v) { return join({t(v[0]), t(v[1]), t(v[2])}); }
QByteArray offspringLabel(const Vals& v) { return join({t(v[0]), t(v[1]) + 'x' + t(v[2])}); }
QByteArray trainingLabel(const Vals& v) { return join({v[0], v[1].left(2) + ':' + v[1].right(2), v[2]}); }
QByteArray plainTwo(const Vals& v) { return join({v[0], v[1]}); }

// Race-keyed odds writers take the race key as their arguments.
template <WriteResult (*W)(const QString&, const QString&, const QString&, const QString&)>
WriteResult raceKeyed(const Vals& v)
{
    return W(s(v[0]), s(v[1]), s(v[2]), s(v[3]));
}

template <class Rec, bool (*Set)(const QByteArray&, int, Rec&), Rec& Buf>
bool copyInto(const QByteArray& src, int len)
{
    return Set(src, len, Buf);
}

// The delivery of the record being dispatched, which the race and runner writers judge its
// MakeDate by; each dispatch sets it before the writer runs, as the copy routine fills the buffer.
Delivery& dispatched()
{
    static Delivery d;
    return d;
}

// Sets the delivery, made anew only when the file or the open changes (a file holds thousands of
// records).
void setDispatched(const QString& fileStamp, const QString& newest)
{
    Delivery& d = dispatched();
    if (d.fileStamp != fileStamp || d.newestStamp != newest)
        d = Delivery(fileStamp, newest);
}

#define RACE_KEY {"Year", "MonthDay", "JyoCD", "RaceNum"}

const std::vector<TypeEntry>& typeTable()
{
    static const std::vector<TypeEntry> table = {
        {"TK", copyInto<TK_REC, Set_TK_Rec, gTKRec>, gTKRec.Data, TK_Layout, RACE_KEY, raceLabel, 2, 0,
         raceKeyed<TokUmaADD>, RaceAdd::NotTaken},
        {"RA", copyInto<RA_REC, Set_RA_Rec, gRARec>, gRARec.Data, RA_Layout,
         {"Year", "MonthDay", "JyoCD", "RaceNum", "DataKubun"}, raceLabel, 2, 0,
         [](const Vals& v) { return RGaiyoADD(s(v[2]), dispatched()); }, RaceAdd::Taken},
        {"SE", copyInto<SE_REC, Set_SE_Rec, gSERec>, gSERec.Data, SE_RecLayout,
         {"Year", "MonthDay", "JyoCD", "RaceNum", "Umaban", "Bamei"}, runnerLabel, 2, 0,
         [](const Vals& v) { return RShosaADD(s(v[2]), dispatched()); }, RaceAdd::Taken, Conv::Older,
         {nullptr, nullptr, nullptr, [](const Vals& v) { return RShosaADD_old(s(v[2]), dispatched()); }}},
        {"HR", copyInto<HR_REC, Set_HR_Rec, gHRRec>, gHRRec.Data, HR_Layout, RACE_KEY, raceLabel, 2, 0,
         [](const Vals&) { return HarModADD(); }, RaceAdd::SkipAfterEnd},
        {"O1", copyInto<O1_REC, Set_O1_Rec, gO1Rec>, gO1Rec.Data, O1_Layout, RACE_KEY, raceLabel, 2, 0,
         raceKeyed<OdTanHukADD>, RaceAdd::SkipAfterEnd},
        {"O2", copyInto<O2_REC, Set_O2_Rec, gO2Rec>, gO2Rec.Data, O2_Layout, RACE_KEY, raceLabel, 2, 0,
         raceKeyed<OdUrenADD>, RaceAdd::SkipAfterEnd},
        {"O3", copyInto<O3_REC, Set_O3_Rec, gO3Rec>, gO3Rec.Data, O3_Layout, RACE_KEY, raceLabel, 2, 0,
         raceKeyed<OdWideADD>, RaceAdd::SkipAfterEnd},
        {"O4", copyInto<O4_REC, Set_O4_Rec, gO4Rec>, gO4Rec.Data, O4_Layout, RACE_KEY, raceLabel, 2, 0,
         raceKeyed<OdUtanADD>, RaceAdd::SkipAfterEnd},
        {"O5", copyInto<O5_REC, Set_O5_Rec, gO5Rec>, gO5Rec.Data, O5_Layout, RACE_KEY, raceLabel, 2, 0,
         raceKeyed<OdSanrenADD>, RaceAdd::SkipAfterEnd},
        {"O6", copyInto<O6_REC, Set_O6_Rec, gO6Rec>, gO6Rec.Data, O6_Layout, RACE_KEY, raceLabel, 2, 0,
         raceKeyed<OdSantanADD>, RaceAdd::SkipAfterEnd},
        {"WF", copyInto<WF_REC, Set_WF_Rec, gWFRec>, gWFRec.Data, WF_Layout, {"Year", "MonthDay"}, dateLabel, 2, 0,
         [](const Vals& v) { return WinFivADD(s(v[0]), s(v[1])); }, RaceAdd::SkipAfterEnd},
        {"UM", copyInto<UM_REC, Set_UM_Rec, gUMRec>, gUMRec.Data, UM_Layout, {"KettoNum", "Bamei"}, twoTrimmed, 0, 0,
         [](const Vals&) { return UmamasADD(); }, RaceAdd::NotTaken, Conv::Older,
         {copyInto<UM_OLD_REC, Set_UM_Rec_old, gUMOldRec>, gUMOldRec.Data, UM_OldLayout,
          [](const Vals&) { return UmamasADD_old(); }}},
        {"HY", copyInto<HY_REC, Set_HY_Rec, gHYRec>, gHYRec.Data, HY_Layout, {"KettoNum", "Bamei"}, twoTrimmed, 0, 0,
         [](const Vals&) { return UmaorgADD(); }, RaceAdd::NotTaken},
        {"KS", copyInto<KS_REC, Set_KS_Rec, gKSRec>, gKSRec.Data, KS_Layout, {"KisyuCode", "KisyuName"},
         twoTrimmed, 0, 0, [](const Vals& v) { return KshMasADD(s(t(v[0]))); }, RaceAdd::NotTaken},
        {"CH", copyInto<CH_REC, Set_CH_Rec, gCHRec>, gCHRec.Data, CH_Layout, {"ChokyosiCode", "ChokyosiName"},
         twoTrimmed, 0, 0, [](const Vals& v) { return ChoMasADD(s(t(v[0]))); }, RaceAdd::NotTaken},
        {"BR", copyInto<BR_REC, Set_BR_Rec, gBRRec>, gBRRec.Data, BR_Layout, {"BreederCode", "BreederName"},
         twoTrimmed, 0, 0, [](const Vals&) { return BreMasADD(); }, RaceAdd::NotTaken, Conv::Older,
         {copyInto<BR_OLD_REC, Set_BR_Rec_old, gBROldRec>, gBROldRec.Data, BR_Layout_old,
          [](const Vals&) { return BreMasADD_old(); }}},
        {"BN", copyInto<BN_REC, Set_BN_Rec, gBNRec>, gBNRec.Data, BN_Layout, {"BanusiCode", "BanusiName"},
         twoTrimmed, 0, 0, [](const Vals&) { return BnuMasADD(); }, RaceAdd::NotTaken},
        {"HN", copyInto<HN_REC, Set_HN_Rec, gHNRec>, gHNRec.Data, HN_Layout, {"KettoNum", "HansyokuNum", "Bamei"},
         breedingLabel, 0, 0, [](const Vals&) { return HanMasADD(); }, RaceAdd::NotTaken, Conv::Older,
         {copyInto<HN_OLD_REC, Set_HN_Rec_old, gHNOldRec>, gHNOldRec.Data, HN_Layout_old,
          [](const Vals&) { return HanMasADD_old(); }}},
        {"SK", copyInto<SK_REC, Set_SK_Rec, gSKRec>, gSKRec.Data, SK_Layout,
         {"KettoNum", "HansyokuNum1", "HansyokuNum2"}, offspringLabel, 0, 0,
         [](const Vals&) { return SanMasADD(); }, RaceAdd::NotTaken, Conv::Older,
         {copyInto<SK_OLD_REC, Set_SK_Rec_old, gSKOldRec>, gSKOldRec.Data, SK_Layout_old,
          [](const Vals&) { return SanMasADD_old(); }}},
        {"CK", copyInto<CK_REC, Set_CK_Rec, gCKRec>, gCKRec.Data, CK_RecLayout,
         {"Year", "MonthDay", "JyoCD", "RaceNum", "KettoNum"}, placingLabel, 2, 0,
         [](const Vals& v) { return ChaDosADD(s(v[2])); }, RaceAdd::SkipAfterEnd, Conv::Older,
         {copyInto<CK_OLD_REC, Set_CK_Rec_old, gCKOldRec>, gCKOldRec.Data, CK_RecLayout_old,
          [](const Vals& v) { return ChaDosADD_old(s(v[2])); }}},
        {"RC", copyInto<RC_REC, Set_RC_Rec, gRCRec>, gRCRec.Data, RC_Layout, RACE_KEY, raceLabel, 2, 19660101,
         [](const Vals&) { return RecMasADD(); }, RaceAdd::NotTaken},
        {"HC", copyInto<HC_REC, Set_HC_Rec, gHCRec>, gHCRec.Data, HC_Layout, {"ChokyoDate", "ChokyoTime", "KettoNum"},
         trainingLabel, 1, 0, [](const Vals&) { return HanChoADD(true); }, RaceAdd::NotTaken, Conv::NotTaken},
        {"DM", copyInto<DM_REC, Set_DM_Rec, gDMRec>, gDMRec.Data, DM_Layout, RACE_KEY, raceLabel, 2, 0,
         [](const Vals&) { return TimeDmADD(); }, RaceAdd::SkipAfterEnd},
        {"TM", copyInto<TM_REC, Set_TM_Rec, gTMRec>, gTMRec.Data, TM_Layout, RACE_KEY, raceLabel, 2, 0,
         [](const Vals&) { return CompDmADD(); }, RaceAdd::SkipAfterEnd},
        {"HS", copyInto<HS_REC, Set_HS_Rec, gHSRec>, gHSRec.Data, HS_Layout, {"FromDate", "KettoNum"}, plainTwo, 0, 0,
         [](const Vals&) { return SaleIfoADD(); }, RaceAdd::NotTaken, Conv::Older,
         {copyInto<HS_OLD_REC, Set_HS_Rec_old, gHSOldRec>, gHSOldRec.Data, HS_Layout_old,
          [](const Vals&) { return SaleIfoADD_old(); }}},
        {"WC", copyInto<WC_REC, Set_WC_Rec, gWCRec>, gWCRec.Data, WC_Layout, {"ChokyoDate", "ChokyoTime", "KettoNum"},
         trainingLabel, 1, 0, [](const Vals&) { return WC_ChoADD(true); }, RaceAdd::NotTaken, Conv::NotTaken},
    };
    return table;
}

#undef RACE_KEY

// A table entry with its field names resolved to positions in the buffer (also in the older
// buffer, for the types whose older layout differs).
struct Resolved {
    const TypeEntry* entry;
    std::vector<Field> fields;
    std::vector<Field> olderFields;
};

std::vector<Field> resolve(const Layout& l, const std::vector<const char*>& names)
{
    std::vector<Field> out;
    for (const char* name : names)
        out.push_back(fieldsOf(l, {name}).front());
    return out;
}

const Resolved* findType(const QByteArray& rec)
{
    static const std::vector<Resolved> resolved = [] {
        std::vector<Resolved> out;
        for (const TypeEntry& e : typeTable()) {
            out.push_back({&e, resolve(e.layout(), e.fields),
                           e.older.layout ? resolve(e.older.layout(), e.fields) : std::vector<Field>()});
        }
        return out;
    }();
    if (rec.size() < 2)
        return nullptr;
    for (const Resolved& r : resolved) {
        if (rec[0] == r.entry->type[0] && rec[1] == r.entry->type[1])
            return &r;
    }
    return nullptr;
}

// Types the program knows but the registration does not store: the change notices of race day.
bool isNoticeType(const QByteArray& rec)
{
    static const QByteArrayList notices = {"WH", "WE", "AV", "JC", "TC", "CC"};
    return notices.contains(rec.left(2));
}

// Layout positions count from the byte after the record type.
QByteArray cut(const char* buffer, const Field& f)
{
    return QByteArray(buffer + f.pos + 1, f.width);
}

Vals cutAll(const char* buffer, const std::vector<Field>& fields)
{
    Vals v;
    v.reserve(fields.size());
    for (const Field& f : fields)
        v.push_back(cut(buffer, f));
    return v;
}

// The record date of a type with a date, yyyymmdd; -1 when its fields are not all digits (a
// damaged record: refused and named, where a date taken as 0 would leave it out unseen).
int recordDate(const TypeEntry& e, const Vals& v)
{
    int date = 0, digits = 0;
    for (int i = 0; i < e.dateFields; ++i) {
        for (const char c : v[i]) {
            if (c < '0' || c > '9')
                return -1;
            date = date * 10 + (c - '0');
            ++digits;
        }
    }
    return digits == 8 ? date : -1;
}

// The key shown for a record, with control bytes (NULs of a damaged record) shown as "?", so the
// rest of the key still names it.
QByteArray labelOf(const TypeEntry& e, const Vals& v)
{
    QByteArray label = e.label(v);
    for (char& c : label) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return label;
}

bool isType(const TypeEntry& e, char a, char b)
{
    return e.type[0] == a && e.type[1] == b;
}

// The short tables of the training and breeding adds: the only types each of them takes.
bool addTakes(RecordFilter::Variant v, const TypeEntry& e)
{
    switch (v) {
    case RecordFilter::SlopAdd: return isType(e, 'H', 'C');
    case RecordFilter::WoodAdd: return isType(e, 'W', 'C');
    case RecordFilter::BlodAdd: return isType(e, 'H', 'N') || isType(e, 'S', 'K');
    default: return true;
    }
}

} // namespace

Dispatched RegistRuns::dispatchRecord(const QByteArray& rec, int len, const RecordFilter& filter, RegTab tab,
                                      int* passedOver)
{
    const bool raceAdd = filter.variant == RecordFilter::RaceAdd;
    const bool period = filter.variant != RecordFilter::Setup && filter.variant != RecordFilter::Update;
    const Resolved* r = findType(rec);
    if (!r || (raceAdd && r->entry->raceAdd == RaceAdd::NotTaken) || !addTakes(filter.variant, *r->entry)) {
        // Junk in a file: what its skip loses is counted, unlike a file of a type not taken.
        const bool unknown = !r && !isNoticeType(rec);
        if (unknown && passedOver)
            *passedOver = std::max(0, m_jv.recordsLeftInFile());
        Skip_JVFile(filter.readcount);
        return unknown ? Dispatched::Unknown : Dispatched::FileSkipped;
    }
    const TypeEntry& e = *r->entry;
    if (!e.copy(rec, len))
        return Dispatched::Dropped;

    const Vals v = cutAll(e.buffer, r->fields);
    setText(tab, RegText::ExecRecord, Cnv_SJIS_Uni(labelOf(e, v)));
    m_view.pump();
    setDispatched(m_jv.m_CurrentFileTimeStamp().trimmed(), filter.newest);

    bool write = true;
    if (e.dateFields > 0) {
        const int date = recordDate(e, v);
        if (date < 0)
            return Dispatched::Refused;
        if (period) {
            write = date >= filter.from && date <= filter.to;
            if (raceAdd && date > filter.to && e.raceAdd == RaceAdd::SkipAfterEnd) {
                Skip_JVFile(filter.readcount);
                return Dispatched::FileSkipped;
            }
        } else {
            write = date >= (e.dateFloor ? e.dateFloor : filter.lower);
        }
    }

    // A race with final results: the update lists every one it copied that was not refused, the
    // race add those it stored, the setup none.
    const WriteResult w = write ? e.write(v) : WriteResult::Kept;
    if (w == WriteResult::Refused)
        return Dispatched::Refused;
    if (isType(e, 'R', 'A') && t(v[4]) == "7"
        && (filter.variant == RecordFilter::Update || (raceAdd && write)))
        gFinRaceKeys += s(v[0] + v[1] + v[2] + v[3]);
    if (!write)
        return Dispatched::LeftOut;
    return w == WriteResult::Kept ? Dispatched::Kept : Dispatched::Stored;
}

Dispatched Cnv_DispatchRecord(const QByteArray& rec, int len, int start, QByteArray* label, const Delivery& delivery)
{
    const Resolved* r = findType(rec);
    if (!r)
        return isNoticeType(rec) ? Dispatched::FileSkipped : Dispatched::Unknown;
    if (r->entry->conv == Conv::NotTaken)
        return Dispatched::FileSkipped;
    const TypeEntry& e = *r->entry;
    const bool older = e.conv == Conv::Older;
    const auto copy = older && e.older.copy ? e.older.copy : e.copy;
    const char* buffer = older && e.older.buffer ? e.older.buffer : e.buffer;
    if (!copy(rec, len))
        return Dispatched::Dropped;
    const Vals v = cutAll(buffer, older && e.older.layout ? r->olderFields : r->fields);
    if (label)
        *label = labelOf(e, v);
    const int date = e.dateFields > 0 ? recordDate(e, v) : 0;
    if (date < 0)
        return Dispatched::Refused;
    const bool write = e.dateFields == 0 || date >= (e.dateFloor ? e.dateFloor : start);
    setDispatched(delivery.fileStamp, delivery.newestStamp);
    const WriteResult w = write ? (older && e.older.write ? e.older.write : e.write)(v) : WriteResult::Kept;
    if (w == WriteResult::Refused)
        return Dispatched::Refused;
    // Finished races come from the runners here: one key per runner not refused, whatever its date.
    if (isType(e, 'S', 'E')) {
        static const Field dataKubun = SE_RecLayout().field(QStringLiteral("DataKubun"));
        if (t(cut(buffer, dataKubun)) == "7")
            gFinRaceKeys += s(v[0] + v[1] + v[2] + v[3]);
    }
    if (!write)
        return Dispatched::LeftOut;
    return w == WriteResult::Kept ? Dispatched::Kept : Dispatched::Stored;
}

// Keys taken from a record are checked in its raw bytes, every byte, before any writer makes a
// path or a line of them: junk never reaches the store.
#include "app/jv_records.h"
#include "support/store_fixture.h"

#include <QDirIterator>
#include <QFileInfo>

#include <functional>

namespace {

using Store = std::function<WriteResult(const QByteArray& rec)>;

// A field of the record's raw bytes, as the dispatch hands it to a writer.
QString raw(const Layout& l, const QByteArray& rec, const char* name)
{
    const Field f = l.field(QString::fromLatin1(name));
    return QString::fromLatin1(rec.mid(f.pos + 1, f.width));
}

template <class Rec, bool (*Set)(const QByteArray&, int, Rec&), Rec& Buf>
bool copy(const QByteArray& rec)
{
    return Set(rec, int(rec.size()), Buf);
}

// A writer of race-keyed odds, called with the record's race key.
template <class Rec, bool (*Set)(const QByteArray&, int, Rec&), Rec& Buf,
          WriteResult (*W)(const QString&, const QString&, const QString&, const QString&)>
Store odds(const Layout& (*layout)())
{
    return [layout](const QByteArray& r) {
        const Layout& l = layout();
        return copy<Rec, Set, Buf>(r) ? W(raw(l, r, "Year"), raw(l, r, "MonthDay"), raw(l, r, "JyoCD"), raw(l, r, "RaceNum"))
                                      : WriteResult::Refused;
    };
}

// A writer that takes everything from its buffer.
template <class Rec, bool (*Set)(const QByteArray&, int, Rec&), Rec& Buf, WriteResult (*W)()>
WriteResult plain(const QByteArray& r)
{
    return copy<Rec, Set, Buf>(r) ? W() : WriteResult::Refused;
}

WriteResult slopeTraining() { return HanChoADD(true); }
WriteResult woodTraining() { return WC_ChoADD(false); }

struct Family {
    const char* type;
    const Layout& (*layout)();
    Store store;
    // code: a field that must be a code, or null; date: "Year" (with MonthDay) or the date field
    // that must be a calendar date, or null; racecourse: JyoCD must be in the racecourse table.
    const char* code;
    const char* date;
    bool racecourse;
};

class KeyCheck : public StoreTest {
protected:
    // Every file under the data folder.
    QStringList storedFiles() const
    {
        QStringList out;
        QDirIterator it(gDataDir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(gDataDir.size());
        return out;
    }
};

TEST_F(KeyCheck, JunkKeysAreRefusedByEveryWriterFamily)
{
    const Family families[] = {
        {"RA", RA_Layout,
         [](const QByteArray& r) {
             return copy<RA_REC, Set_RA_Rec, gRARec>(r) ? RGaiyoADD(raw(RA_Layout(), r, "JyoCD")) : WriteResult::Refused;
         },
         nullptr, "Year", true},
        {"SE", SE_RecLayout,
         [](const QByteArray& r) {
             return copy<SE_REC, Set_SE_Rec, gSERec>(r) ? RShosaADD(raw(SE_RecLayout(), r, "JyoCD")) : WriteResult::Refused;
         },
         "KettoNum", "Year", true},
        {"HR", HR_Layout, plain<HR_REC, Set_HR_Rec, gHRRec, HarModADD>, nullptr, "Year", true},
        {"O1", O1_Layout, odds<O1_REC, Set_O1_Rec, gO1Rec, OdTanHukADD>(O1_Layout), nullptr, "Year", true},
        {"O2", O2_Layout, odds<O2_REC, Set_O2_Rec, gO2Rec, OdUrenADD>(O2_Layout), nullptr, "Year", true},
        {"O3", O3_Layout, odds<O3_REC, Set_O3_Rec, gO3Rec, OdWideADD>(O3_Layout), nullptr, "Year", true},
        {"O4", O4_Layout, odds<O4_REC, Set_O4_Rec, gO4Rec, OdUtanADD>(O4_Layout), nullptr, "Year", true},
        {"O5", O5_Layout, odds<O5_REC, Set_O5_Rec, gO5Rec, OdSanrenADD>(O5_Layout), nullptr, "Year", true},
        {"O6", O6_Layout, odds<O6_REC, Set_O6_Rec, gO6Rec, OdSantanADD>(O6_Layout), nullptr, "Year", true},
        {"TK", TK_Layout, odds<TK_REC, Set_TK_Rec, gTKRec, TokUmaADD>(TK_Layout), nullptr, "Year", true},
        {"CK", CK_RecLayout,
         [](const QByteArray& r) {
             return copy<CK_REC, Set_CK_Rec, gCKRec>(r) ? ChaDosADD(raw(CK_RecLayout(), r, "JyoCD")) : WriteResult::Refused;
         },
         nullptr, "Year", true},
        {"DM", DM_Layout, plain<DM_REC, Set_DM_Rec, gDMRec, TimeDmADD>, nullptr, "Year", true},
        {"TM", TM_Layout, plain<TM_REC, Set_TM_Rec, gTMRec, CompDmADD>, nullptr, "Year", true},
        {"WF", WF_Layout,
         [](const QByteArray& r) {
             return copy<WF_REC, Set_WF_Rec, gWFRec>(r) ? WinFivADD(raw(WF_Layout(), r, "Year"), raw(WF_Layout(), r, "MonthDay"))
                                                         : WriteResult::Refused;
         },
         nullptr, "Year", false},
        {"RC", RC_Layout, plain<RC_REC, Set_RC_Rec, gRCRec, RecMasADD>, nullptr, nullptr, true},
        {"HC", HC_Layout, plain<HC_REC, Set_HC_Rec, gHCRec, slopeTraining>, nullptr, "ChokyoDate", false},
        {"WC", WC_Layout, plain<WC_REC, Set_WC_Rec, gWCRec, woodTraining>, nullptr, "ChokyoDate", false},
        {"UM", UM_Layout, plain<UM_REC, Set_UM_Rec, gUMRec, UmamasADD>, "KettoNum", nullptr, false},
        {"HY", HY_Layout, plain<HY_REC, Set_HY_Rec, gHYRec, UmaorgADD>, "KettoNum", nullptr, false},
        {"KS", KS_Layout,
         [](const QByteArray& r) {
             return copy<KS_REC, Set_KS_Rec, gKSRec>(r) ? KshMasADD(raw(KS_Layout(), r, "KisyuCode").trimmed())
                                                         : WriteResult::Refused;
         },
         "KisyuCode", nullptr, false},
        {"CH", CH_Layout,
         [](const QByteArray& r) {
             return copy<CH_REC, Set_CH_Rec, gCHRec>(r) ? ChoMasADD(raw(CH_Layout(), r, "ChokyosiCode").trimmed())
                                                         : WriteResult::Refused;
         },
         "ChokyosiCode", nullptr, false},
        {"BR", BR_Layout, plain<BR_REC, Set_BR_Rec, gBRRec, BreMasADD>, "BreederCode", nullptr, false},
        {"BN", BN_Layout, plain<BN_REC, Set_BN_Rec, gBNRec, BnuMasADD>, "BanusiCode", nullptr, false},
        {"HN", HN_Layout, plain<HN_REC, Set_HN_Rec, gHNRec, HanMasADD>, "HansyokuNum", nullptr, false},
        {"SK", SK_Layout, plain<SK_REC, Set_SK_Rec, gSKRec, SanMasADD>, "KettoNum", nullptr, false},
        {"HS", HS_Layout, plain<HS_REC, Set_HS_Rec, gHSRec, SaleIfoADD>, "KettoNum", nullptr, false},
        // The older layouts of the conversion.
        {"UM old", UM_OldLayout, plain<UM_OLD_REC, Set_UM_Rec_old, gUMOldRec, UmamasADD_old>, "KettoNum", nullptr, false},
        {"BR old", BR_Layout_old, plain<BR_OLD_REC, Set_BR_Rec_old, gBROldRec, BreMasADD_old>, "BreederCode", nullptr, false},
        {"HN old", HN_Layout_old, plain<HN_OLD_REC, Set_HN_Rec_old, gHNOldRec, HanMasADD_old>, "HansyokuNum", nullptr, false},
        {"SK old", SK_Layout_old, plain<SK_OLD_REC, Set_SK_Rec_old, gSKOldRec, SanMasADD_old>, "KettoNum", nullptr, false},
        {"HS old", HS_Layout_old, plain<HS_OLD_REC, Set_HS_Rec_old, gHSOldRec, SaleIfoADD_old>, "KettoNum", nullptr, false},
    };
    // Junk that a plain path-part check of the built line lets through: the line builder ends a
    // field at its first NUL and trims it, and a lone lead byte is dropped.
    const QByteArray codes[] = {QByteArray("1\0\0\0\0", 5), QByteArray("12\x82", 3), "..", "a/", " ", "1 2"};
    const QByteArray racecourses[] = {"..", "a/", "  ", QByteArray("1\0", 2), QByteArray("0\x82", 2), "00", "ZZ"};
    const QByteArray dates[] = {"99999999", "20241399", "20240230", QByteArray("2024011\0", 8), "2024 106", "00000101"};

    for (const Family& fam : families) {
        SCOPED_TRACE(fam.type);
        const Layout& l = fam.layout();
        QList<QByteArray> junk;
        if (fam.code) {
            // Every code is of digits: letters over the whole field, or one among digits.
            const int width = l.field(QString::fromLatin1(fam.code)).width;
            for (const QByteArray& c : codes)
                junk << jvRecord(l, "20240106", {{fam.code, c}});
            for (const QByteArray& c : {QByteArray("ABCDEFGHIJ"), QByteArray("2A19105678"), QByteArray("201x056789")})
                junk << jvRecord(l, "20240106", {{fam.code, c.left(width)}});
        }
        if (fam.racecourse)
            for (const QByteArray& j : racecourses)
                junk << jvRecord(l, "20240106", {{"JyoCD", j}});
        if (fam.date)
            for (const QByteArray& d : dates)
                junk << (QByteArray(fam.date) == "Year" ? jvRecord(l, "20240106", {{"Year", d.left(4)}, {"MonthDay", d.mid(4)}})
                                                          : jvRecord(l, "20240106", {{fam.date, d}}));
        for (const QByteArray& rec : junk)
            EXPECT_EQ(fam.store(rec), WriteResult::Refused) << rec.mid(1, 40).toHex(' ').constData();
    }
    EXPECT_EQ(storedFiles(), QStringList());

    // The same records with good keys are stored.
    for (const Family& fam : families)
        EXPECT_TRUE(written(fam.store(jvRecord(fam.layout(), "20240106")))) << fam.type;
    // A code with blanks around it is the trimmed code, as the stored line holds it.
    const QByteArray spaced = jvRecord(BN_Layout(), "20240106", {{"BanusiCode", " 12  "}});
    ASSERT_TRUE(Set_BN_Rec(spaced, int(spaced.size()), gBNRec));
    EXPECT_TRUE(written(BnuMasADD()));
    EXPECT_TRUE(QFileInfo::exists(dataPath(QStringLiteral("BN/BN12.sdt"))));
}

} // namespace

/*
 * Defines the fixed layout of the in-memory past-run line and two readers that cut its fields by
 * name.
 */
#include "store/kako_idx.h"

// recLen 0 skips the record-length check in done(). lineLen 112 requires the fields to cover 110
// bytes, so adding or widening a field means raising it. Positions follow in order, for example
// RaceDate at 1, JyoCD at 9 and RaceNum at 11.
const Layout& KAKO_IDX_Layout()
{
    // No JV-Data record type of its own: "KI" only names the layout in messages.
    static const Layout l = LayoutBuilder("KI", 0, 112)
                                .f("RaceDate", 8).f("JyoCD", 2).f("RaceNum", 2).f("SyubetuCD", 2)
                                .f("JyokenCD5", 3).f("GradeCD", 1).f("KigoCD", 3).f("Ryakusyo6", 12)
                                .f("Dist", 6).f("TrackCD", 2).f("KisyuRyakusyo", 8).f("KisyuCode", 5)
                                .f("Futan", 3).f("Time", 4).f("TimeDiff", 4).f("HaronTimeL3", 3)
                                .f("KakuteiJyuni", 2).f("NyusenJyuni", 2).f("BaTaijyu", 3)
                                .f("SgIdx", 4).f("RwIdx", 4).f("LsIdx", 4)
                                .f("Jyuni2c", 2).f("Jyuni3c", 2).f("Jyuni4c", 2).f("KyakusituKubun", 1)
                                .f("Barei", 2).f("TozaiCD", 1).f("IJyoCD", 1).f("Odds", 4).f("Ninki", 2)
                                .f("RwBaba", 3).f("LsBaba", 3)
                                .done();
    return l;
}

QString Get_KakoIdx_Field(const QString& Line, const QString& FieldName)
{
    // An unknown name gives an empty string without encoding the line.
    return readField(KAKO_IDX_Layout(), Line, FieldName);
}

QByteArray Get_KakoIdx_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(KAKO_IDX_Layout(), Line, FieldName);
}

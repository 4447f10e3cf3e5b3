/*
 * Copies the race card's labels into an export dialog's race fields, each trimmed; the race label
 * is split by Shift-JIS byte position into racecourse and race number.
 */
#include "export/export_job.h"

#include "store/text_helpers.h"

ExportRaceFields exportRaceFields(const RaceCardView& card)
{
    ExportRaceFields f;
    f.stxtRDate = card.lblDate.trimmed();
    f.stxtCrs = Cpy_SJIS_Str(card.lblRaceNum, 1, 4);
    f.stxtRnum = Cpy_SJIS_Str(card.lblRaceNum, 5, 2);
    f.stxtRName = card.lblRaceName.trimmed();
    f.lbl_RcTime = Cnv_Str_HalfWidth(card.lblHTime).trimmed();
    f.lbl_RcDist = card.lblCrs.trimmed();
    f.lbl_RcBiko = card.lblBiko.trimmed();
    return f;
}

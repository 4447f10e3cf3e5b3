#pragma once
// In-place patches of stored race lines (RA) and runner lines (SE) from the race-day notices and
// the real-time win odds. Each procedure finds the lines of its key in one file and rewrites the
// changed fields there: the file is read once under the store's file lock and every changed line
// is written back at its place, keeping its length. A missing file, a key that no line holds, a
// line whose DataKubun the procedure does not take, or an implausible date or racecourse code
// changes nothing. File errors raise StoreError.
#include <QString>

// Win odds (4 digits) and popularity of the runner Umaban.
void Upd_SE_Odds(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                 const QString& Umaban, const QString& Odds, const QString& Ninki);

// Body weight and its change. With an Umaban below 1 the horse name is part of the key (the
// entries stored before the draw carry "00").
void Upd_SE_BaTaijyu(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                     const QString& Umaban, const QString& Bamei, const QString& BaTaijyu, const QString& ZogenFugo,
                     const QString& ZogenSa);

// Scratched ("1") or excluded ("2") runner, or "0" when a notice was withdrawn; runners of race
// cards (DataKubun 1 or 2) only.
void Upd_SE_IJyoCD(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                   const QString& Umaban, const QString& Bamei, const QString& IJyoCD);

// Jockey change: carried weight, jockey code, short name and apprentice code, before and after;
// runners of race cards only.
void Upd_SE_Kisyu(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                  const QString& Umaban, const QString& Bamei, const QString& FutanBefore,
                  const QString& KisyuCodeBefore, const QString& KisyuRyakusyoBefore, const QString& MinaraiCDBefore,
                  const QString& Futan, const QString& KisyuCode, const QString& KisyuRyakusyo,
                  const QString& MinaraiCD);

// Post-time change (hhmm) of a race card.
void Upd_RA_HassoTime(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                      const QString& HassoTimeBefore, const QString& HassoTime);

// Course change of a race card: the race line, then the race's runner lines of race cards, which
// carry the race's track code and distance.
void Upd_RA_Course(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                   const QString& KyoriBefore, const QString& TrackCDBefore, const QString& Kyori,
                   const QString& TrackCD);

// Weather and going announced at HappyoTime (hhmm): every race card of the day and racecourse
// whose post time is not before the announcement. Weather "0" keeps the stored weather; the going
// goes to the surfaces the race is run on.
void Upd_RA_TenkoBaba(const QString& Year, const QString& MonthDay, const QString& HappyoTime, const QString& JyoCD,
                      const QString& TenkoCD, const QString& SibaBabaCD, const QString& DirtBabaCD);

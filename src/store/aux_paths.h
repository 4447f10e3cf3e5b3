#pragma once
// Paths of the store's own auxiliary files, and the one-kanji racecourse letter of the
// horse-mark files. Nothing here checks or creates a folder.
#include <QString>

// gDataDir + "BB/yyyy/BByyyy" + quarter letter (A: months 1-3 .. D: 10-12 and any other) + ".sdt".
QString Mk_BB_Path(const QString& Year, const QString& MonthDay);
// gDataDir + "FK/FK" + code + ".bmp": an owner's racing-silk picture.
QString Mk_FK_Path(const QString& BanusiCode);
// The one-kanji letter of a JRA racecourse ("05" gives "東"), else empty text.
QString Cnv_JyoCD_Char(const QString& JyoCD);
// gMkFld + "UM" + the year's last two digits + the meeting's second digit + letter + ".DAT",
// or empty text for a racecourse other than the ten JRA ones.
QString Mk_TGY_Path(const QString& Year, const QString& JyoCD, const QString& Kaiji);

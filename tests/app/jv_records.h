/*
 * Builds raw JV-Data records for the registration tests: jvRecord fills one layout's fields
 * through RecordBuilder from a table of defaults and then the caller's values, and raRecord makes
 * a race record from it.
 */
#pragma once
// JV-Data records made by code for the registration tests.
#include "platform/cp932.h"
#include "store/glb_dclr.h"

#include <initializer_list>
#include <utility>

using FieldValues = std::initializer_list<std::pair<const char*, QByteArray>>;

// A record of the layout dated `date` (yyyymmdd): every key field the layout has is filled with
// a plausible value, then `values` are put over them.
inline QByteArray jvRecord(const Layout& l, const QByteArray& date, FieldValues values = {})
{
    RecordBuilder b(l);
    // put skips names the layout has no field for and cuts each value to the field's width, so one
    // table of defaults serves every layout.
    auto put = [&](const char* name, const QByteArray& v) {
        const Field f = l.field(QString::fromLatin1(name));
        if (f.valid())
            b.set(QString::fromLatin1(name), v.left(f.width));
    };
    // The date is split across the date fields: 20231230 gives Year 2023 and MonthDay 1230, while
    // the training and from-date fields take it whole; names are encoded with cp932::encode.
    const FieldValues defaults = {
        {"DataKubun", "1"},          {"MakeDate", "20240101"},     {"Year", date.left(4)},
        {"MonthDay", date.mid(4, 4)}, {"JyoCD", "05"},              {"Kaiji", "01"},
        {"Nichiji", "01"},           {"RaceNum", "11"},            {"Umaban", "03"},
        {"KettoNum", "2019105678"},  {"HansyokuNum", "1234567890"}, {"HansyokuNum1", "1111111111"},
        {"HansyokuNum2", "2222222222"}, {"KisyuCode", "01234"},    {"ChokyosiCode", "05678"},
        {"BreederCode", "00012345"}, {"BanusiCode", "123456"},     {"SaleCode", "000001"},
        {"ChokyoDate", date},        {"ChokyoTime", "0930"},       {"FromDate", date},
        {"Bamei", cp932::encode(QStringLiteral("テストホース"))},
        {"KisyuName", cp932::encode(QStringLiteral("騎手一郎"))},
        {"ChokyosiName", cp932::encode(QStringLiteral("調教師二郎"))},
        {"BreederName", cp932::encode(QStringLiteral("生産牧場"))},
        {"BanusiName", cp932::encode(QStringLiteral("馬主三郎"))},
    };
    for (const auto& [name, v] : defaults)
        put(name, v);
    // The caller's values are set after the defaults, as given, without put's check or width cut.
    for (const auto& [name, v] : values)
        b.set(QString::fromLatin1(name), v);
    return b.bytes();
}

// A race record with data kind 7 and race 11 unless others are given.
inline QByteArray raRecord(const QByteArray& date, const QByteArray& kubun = "7", const QByteArray& race = "11")
{
    return jvRecord(RA_Layout(), date, {{"DataKubun", kubun}, {"RaceNum", race}});
}


#pragma once
// A store in a temporary folder for the speed figures and track values: the rating settings at
// their defaults, the standard-time tables filled, and runner and race lines written by code.
#include "rating/rating_dclr.h"
#include "store/glb_dclr.h"
#include "support/qstring_util.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>

class FigureTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Set_StdTime_Tbls();
        gCompWeight = 1.0f;
        gDistIdx = true;
        gChuDff = gShoDff = gChiDff = 1.0f;
        gChDataFile = tmp.file(QStringLiteral("babadif.csv"));
    }

    struct Runner {
        const char* raceNum;
        const char* nyusen;
        const char* kakutei;
        const char* time;
        const char* l3;
    };

    // A stored runner line of race day 2024 + md at racecourse jyo, without CR LF.
    static QByteArray runnerLine(const char* md, const char* jyo, const Runner& r, int umaban)
    {
        RecordBuilder b(SE_Layout());
        b.set("DataKubun", "7").set("Year", "2024").set("MonthDay", md).set("JyoCD", jyo).set("Kaiji", "02")
            .set("Nichiji", "03").set("RaceNum", r.raceNum).set("Umaban", QByteArray::number(umaban).rightJustified(2, '0'))
            .set("KettoNum", QByteArray::number(2021100000 + umaban)).set("NyusenJyuni", r.nyusen)
            .set("KakuteiJyuni", r.kakutei).set("Time", r.time).set("HaronTimeL3", r.l3);
        return b.bytes().mid(2, b.bytes().size() - 4);
    }

    // Appends raw bytes to a store file, making its folder.
    static void append(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(bytes);
    }

    // Appends the runners, in the order given, to the day's runner file.
    static void addRunners(const char* md, const char* jyo, std::initializer_list<Runner> runners)
    {
        QByteArray bytes;
        int umaban = 0;
        for (const Runner& r : runners)
            bytes += runnerLine(md, jyo, r, ++umaban) + "\r\n";
        append(Mk_SE_Path(QStringLiteral("2024"), QString::fromLatin1(md), QString::fromLatin1(jyo)), bytes);
    }

    // Stores the race line of race raceNum with its class fields.
    static void storeRace(const char* md, const char* jyo, const char* raceNum, const char* syubetu, const char* joken,
                          const char* grade, const char* kigo)
    {
        RecordBuilder b(RA_Layout());
        b.set("DataKubun", "7").set("MakeDate", "20240101").set("Year", "2024").set("MonthDay", md).set("JyoCD", jyo)
            .set("Kaiji", "02").set("Nichiji", "03").set("RaceNum", raceNum).set("SyubetuCD", syubetu)
            .set("JyokenCD5", joken).set("GradeCD", grade).set("KigoCD", kigo);
        ASSERT_TRUE(Set_RA_Rec(b.bytes(), int(b.bytes().size()), gRARec));
        RGaiyoADD(QString::fromLatin1(jyo));
    }
};

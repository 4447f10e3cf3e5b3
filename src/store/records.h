/*
 * Declares a fixed-size byte buffer template and, for each record type, a struct deriving from it,
 * one global instance and a Set routine that fills it. The structs add nothing to the template,
 * but being distinct types, a buffer of one type cannot be handed to another type's Set routine.
 * Each routine's length test uses its type's Size, so the sizes here are the only record lengths
 * these routines accept, apart from the extra length Set_CK_Rec_old takes.
 */
#pragma once
// Typed record buffers: one process-wide buffer per JV-Data record type, holding the last record
// copied in, byte for byte from the two-letter type to CR LF. The copy routines refuse a record
// whose length is not the buffer's size, so no stale bytes of an earlier record survive.
#include <QByteArray>

// N is fixed per type at compile time; Size repeats it as the constant the copy routines compare a
// record's length against.
template <int N>
struct RecordBuffer {
    static constexpr int Size = N;
    // Zero-filled before any record is copied in; after a copy every byte is the record's, since
    // only full-length records are taken.
    char Data[N] = {};
    // Copies all N bytes with the length given, so zero bytes and the closing CR LF are kept; Data
    // itself has no terminating zero.
    QByteArray bytes() const { return QByteArray(Data, N); }
};

// Fills a buffer from Src; false (and the buffer unchanged) when Len is not the buffer's size or
// Src holds fewer bytes.
bool copyRecord(const QByteArray& Src, int Len, char* Data, int Size);

// A separate struct per type rather than an alias: with aliases of RecordBuffer<N>, two record
// types of equal size would become one type and either Set routine would take the other's buffer.
struct TK_REC : RecordBuffer<21657> {};
extern TK_REC gTKRec;
bool Set_TK_Rec(const QByteArray& Src, int Len, TK_REC& Rec);

struct RA_REC : RecordBuffer<1272> {};
extern RA_REC gRARec;
bool Set_RA_Rec(const QByteArray& Src, int Len, RA_REC& Rec);

struct SE_REC : RecordBuffer<555> {};
extern SE_REC gSERec;
bool Set_SE_Rec(const QByteArray& Src, int Len, SE_REC& Rec);

struct HR_REC : RecordBuffer<719> {};
extern HR_REC gHRRec;
bool Set_HR_Rec(const QByteArray& Src, int Len, HR_REC& Rec);

struct O1_REC : RecordBuffer<962> {};
extern O1_REC gO1Rec;
bool Set_O1_Rec(const QByteArray& Src, int Len, O1_REC& Rec);

struct O2_REC : RecordBuffer<2042> {};
extern O2_REC gO2Rec;
bool Set_O2_Rec(const QByteArray& Src, int Len, O2_REC& Rec);

struct O3_REC : RecordBuffer<2654> {};
extern O3_REC gO3Rec;
bool Set_O3_Rec(const QByteArray& Src, int Len, O3_REC& Rec);

struct O4_REC : RecordBuffer<4031> {};
extern O4_REC gO4Rec;
bool Set_O4_Rec(const QByteArray& Src, int Len, O4_REC& Rec);

struct O5_REC : RecordBuffer<12293> {};
extern O5_REC gO5Rec;
bool Set_O5_Rec(const QByteArray& Src, int Len, O5_REC& Rec);

// At 83,285 bytes this buffer lives in static storage as a global; a local of this type would put
// all of it on the stack.
struct O6_REC : RecordBuffer<83285> {};
extern O6_REC gO6Rec;
bool Set_O6_Rec(const QByteArray& Src, int Len, O6_REC& Rec);

struct UM_REC : RecordBuffer<1609> {};
extern UM_REC gUMRec;
bool Set_UM_Rec(const QByteArray& Src, int Len, UM_REC& Rec);

struct KS_REC : RecordBuffer<4173> {};
extern KS_REC gKSRec;
bool Set_KS_Rec(const QByteArray& Src, int Len, KS_REC& Rec);

struct CH_REC : RecordBuffer<3862> {};
extern CH_REC gCHRec;
bool Set_CH_Rec(const QByteArray& Src, int Len, CH_REC& Rec);

struct BR_REC : RecordBuffer<545> {};
extern BR_REC gBRRec;
bool Set_BR_Rec(const QByteArray& Src, int Len, BR_REC& Rec);

struct BN_REC : RecordBuffer<477> {};
extern BN_REC gBNRec;
bool Set_BN_Rec(const QByteArray& Src, int Len, BN_REC& Rec);

struct HN_REC : RecordBuffer<251> {};
extern HN_REC gHNRec;
bool Set_HN_Rec(const QByteArray& Src, int Len, HN_REC& Rec);

struct SK_REC : RecordBuffer<208> {};
extern SK_REC gSKRec;
bool Set_SK_Rec(const QByteArray& Src, int Len, SK_REC& Rec);

struct RC_REC : RecordBuffer<501> {};
extern RC_REC gRCRec;
bool Set_RC_Rec(const QByteArray& Src, int Len, RC_REC& Rec);

struct HC_REC : RecordBuffer<60> {};
extern HC_REC gHCRec;
bool Set_HC_Rec(const QByteArray& Src, int Len, HC_REC& Rec);

struct WH_REC : RecordBuffer<847> {};
extern WH_REC gWHRec;
bool Set_WH_Rec(const QByteArray& Src, int Len, WH_REC& Rec);

struct WE_REC : RecordBuffer<42> {};
extern WE_REC gWERec;
bool Set_WE_Rec(const QByteArray& Src, int Len, WE_REC& Rec);

struct AV_REC : RecordBuffer<78> {};
extern AV_REC gAVRec;
bool Set_AV_Rec(const QByteArray& Src, int Len, AV_REC& Rec);

struct JC_REC : RecordBuffer<161> {};
extern JC_REC gJCRec;
bool Set_JC_Rec(const QByteArray& Src, int Len, JC_REC& Rec);

struct TC_REC : RecordBuffer<45> {};
extern TC_REC gTCRec;
bool Set_TC_Rec(const QByteArray& Src, int Len, TC_REC& Rec);

struct CC_REC : RecordBuffer<50> {};
extern CC_REC gCCRec;
bool Set_CC_Rec(const QByteArray& Src, int Len, CC_REC& Rec);

struct DM_REC : RecordBuffer<303> {};
extern DM_REC gDMRec;
bool Set_DM_Rec(const QByteArray& Src, int Len, DM_REC& Rec);

struct HS_REC : RecordBuffer<200> {};
extern HS_REC gHSRec;
bool Set_HS_Rec(const QByteArray& Src, int Len, HS_REC& Rec);

struct HY_REC : RecordBuffer<123> {};
extern HY_REC gHYRec;
bool Set_HY_Rec(const QByteArray& Src, int Len, HY_REC& Rec);

struct CK_REC : RecordBuffer<6870> {};
extern CK_REC gCKRec;
bool Set_CK_Rec(const QByteArray& Src, int Len, CK_REC& Rec);

struct TM_REC : RecordBuffer<141> {};
extern TM_REC gTMRec;
bool Set_TM_Rec(const QByteArray& Src, int Len, TM_REC& Rec);

struct WF_REC : RecordBuffer<7215> {};
extern WF_REC gWFRec;
bool Set_WF_Rec(const QByteArray& Src, int Len, WF_REC& Rec);

struct WC_REC : RecordBuffer<105> {};
extern WC_REC gWCRec;
bool Set_WC_Rec(const QByteArray& Src, int Len, WC_REC& Rec);

// UM_OLD_REC (1,577 bytes) and UM_REC (1,609) differ in type and size, so a record of one length
// fails the other's routine; the same holds for the other _OLD pairs.
struct UM_OLD_REC : RecordBuffer<1577> {};
extern UM_OLD_REC gUMOldRec;
bool Set_UM_Rec_old(const QByteArray& Src, int Len, UM_OLD_REC& Rec);

struct BR_OLD_REC : RecordBuffer<537> {};
extern BR_OLD_REC gBROldRec;
bool Set_BR_Rec_old(const QByteArray& Src, int Len, BR_OLD_REC& Rec);

struct HN_OLD_REC : RecordBuffer<245> {};
extern HN_OLD_REC gHNOldRec;
bool Set_HN_Rec_old(const QByteArray& Src, int Len, HN_OLD_REC& Rec);

struct SK_OLD_REC : RecordBuffer<178> {};
extern SK_OLD_REC gSKOldRec;
bool Set_SK_Rec_old(const QByteArray& Src, int Len, SK_OLD_REC& Rec);

struct HS_OLD_REC : RecordBuffer<196> {};
extern HS_OLD_REC gHSOldRec;
bool Set_HS_Rec_old(const QByteArray& Src, int Len, HS_OLD_REC& Rec);

// copyRecord checks against this Size of 6,866; Set_CK_Rec_old handles the 6,864-byte case before
// calling it.
struct CK_OLD_REC : RecordBuffer<6866> {};
extern CK_OLD_REC gCKOldRec;
// Also takes the 6,864-byte records the service delivers for this layout; the two missing
// bytes lie after every field the store reads and are left blank.
bool Set_CK_Rec_old(const QByteArray& Src, int Len, CK_OLD_REC& Rec);

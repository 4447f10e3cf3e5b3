/*
 * Defines the process-wide record buffers declared in records.h and the routines that fill them.
 * Every Set routine but Set_CK_Rec_old only forwards to copyRecord with its buffer's own data and
 * size, so it accepts a record of exactly that buffer's length. Set_CK_Rec_old also takes a record
 * two bytes shorter and pads it to full length. The buffers start zero-filled and keep the last
 * record accepted until another one of the same type succeeds.
 */
#include "store/records.h"

#include <cstring>

// Both checks come before any byte is written, so a refused record leaves the buffer as it was.
// For RA (1,272 bytes): Len 1,272 with a Src of 1,272 or more bytes copies the first 1,272; Len
// 1,271 is refused even when Src is long enough; Len 1,272 with a 1,000-byte Src is refused rather
// than read past its end.
bool copyRecord(const QByteArray& Src, int Len, char* Data, int Size)
{
    if (Len != Size || Src.size() < Len)
        return false;
    std::memcpy(Data, Src.constData(), static_cast<size_t>(Len));
    return true;
}

TK_REC gTKRec;
bool Set_TK_Rec(const QByteArray& Src, int Len, TK_REC& Rec)
{
    // Rec.Size is the static constant of the buffer type, so the length test is against that
    // type's fixed size, here 21,657.
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

RA_REC gRARec;
bool Set_RA_Rec(const QByteArray& Src, int Len, RA_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

SE_REC gSERec;
bool Set_SE_Rec(const QByteArray& Src, int Len, SE_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

HR_REC gHRRec;
bool Set_HR_Rec(const QByteArray& Src, int Len, HR_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

O1_REC gO1Rec;
bool Set_O1_Rec(const QByteArray& Src, int Len, O1_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

O2_REC gO2Rec;
bool Set_O2_Rec(const QByteArray& Src, int Len, O2_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

O3_REC gO3Rec;
bool Set_O3_Rec(const QByteArray& Src, int Len, O3_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

O4_REC gO4Rec;
bool Set_O4_Rec(const QByteArray& Src, int Len, O4_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

O5_REC gO5Rec;
bool Set_O5_Rec(const QByteArray& Src, int Len, O5_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

O6_REC gO6Rec;
bool Set_O6_Rec(const QByteArray& Src, int Len, O6_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

// UM has two buffers: a 1,609-byte record is taken here, a 1,577-byte one only by Set_UM_Rec_old
// into gUMOldRec; each routine refuses the other's length.
UM_REC gUMRec;
bool Set_UM_Rec(const QByteArray& Src, int Len, UM_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

KS_REC gKSRec;
bool Set_KS_Rec(const QByteArray& Src, int Len, KS_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

CH_REC gCHRec;
bool Set_CH_Rec(const QByteArray& Src, int Len, CH_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

BR_REC gBRRec;
bool Set_BR_Rec(const QByteArray& Src, int Len, BR_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

BN_REC gBNRec;
bool Set_BN_Rec(const QByteArray& Src, int Len, BN_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

HN_REC gHNRec;
bool Set_HN_Rec(const QByteArray& Src, int Len, HN_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

SK_REC gSKRec;
bool Set_SK_Rec(const QByteArray& Src, int Len, SK_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

RC_REC gRCRec;
bool Set_RC_Rec(const QByteArray& Src, int Len, RC_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

HC_REC gHCRec;
bool Set_HC_Rec(const QByteArray& Src, int Len, HC_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

WH_REC gWHRec;
bool Set_WH_Rec(const QByteArray& Src, int Len, WH_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

WE_REC gWERec;
bool Set_WE_Rec(const QByteArray& Src, int Len, WE_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

AV_REC gAVRec;
bool Set_AV_Rec(const QByteArray& Src, int Len, AV_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

JC_REC gJCRec;
bool Set_JC_Rec(const QByteArray& Src, int Len, JC_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

TC_REC gTCRec;
bool Set_TC_Rec(const QByteArray& Src, int Len, TC_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

CC_REC gCCRec;
bool Set_CC_Rec(const QByteArray& Src, int Len, CC_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

DM_REC gDMRec;
bool Set_DM_Rec(const QByteArray& Src, int Len, DM_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

HS_REC gHSRec;
bool Set_HS_Rec(const QByteArray& Src, int Len, HS_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

HY_REC gHYRec;
bool Set_HY_Rec(const QByteArray& Src, int Len, HY_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

CK_REC gCKRec;
bool Set_CK_Rec(const QByteArray& Src, int Len, CK_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

TM_REC gTMRec;
bool Set_TM_Rec(const QByteArray& Src, int Len, TM_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

WF_REC gWFRec;
bool Set_WF_Rec(const QByteArray& Src, int Len, WF_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

WC_REC gWCRec;
bool Set_WC_Rec(const QByteArray& Src, int Len, WC_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

// The _old routines copy the same way into buffers of their own sizes, so the caller chooses the
// routine by the record's length.
UM_OLD_REC gUMOldRec;
bool Set_UM_Rec_old(const QByteArray& Src, int Len, UM_OLD_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

BR_OLD_REC gBROldRec;
bool Set_BR_Rec_old(const QByteArray& Src, int Len, BR_OLD_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

HN_OLD_REC gHNOldRec;
bool Set_HN_Rec_old(const QByteArray& Src, int Len, HN_OLD_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

SK_OLD_REC gSKOldRec;
bool Set_SK_Rec_old(const QByteArray& Src, int Len, SK_OLD_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

HS_OLD_REC gHSOldRec;
bool Set_HS_Rec_old(const QByteArray& Src, int Len, HS_OLD_REC& Rec)
{
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

CK_OLD_REC gCKOldRec;
bool Set_CK_Rec_old(const QByteArray& Src, int Len, CK_OLD_REC& Rec)
{
    // Only this exact length takes the padded path; any other length falls to copyRecord, which
    // accepts only 6,866, and a 6,864-byte Len with too short a Src is refused there as well.
    if (Len == 6864 && Src.size() >= Len) {
        // Blanking the whole buffer first makes bytes 6,862 and 6,863, which the shorter record
        // does not supply, spaces rather than bytes left from an earlier record.
        std::memset(Rec.Data, ' ', sizeof Rec.Data);
        // 6,864 − 2 = 6,862: the record without its own CR LF, which would otherwise land in the
        // middle of the longer buffer.
        std::memcpy(Rec.Data, Src.constData(), 6862); // up to the CR LF
        // The buffer's CR LF goes at bytes 6,864 and 6,865, the last two of its 6,866, so it ends
        // as a full-length record does.
        std::memcpy(Rec.Data + CK_OLD_REC::Size - 2, "\r\n", 2);
        return true;
    }
    return copyRecord(Src, Len, Rec.Data, Rec.Size);
}

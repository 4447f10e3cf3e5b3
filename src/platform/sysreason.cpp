/*
 * Turns an error code into the Japanese reason the program shows its user. errno values and the
 * program's own codes (kNotRegularFile and the rest) each get a fixed text. Any other code gets a
 * generic text carrying its number. heldLockReason stands apart, for a lock another program holds,
 * which has no code of its own.
 */
#include "platform/sysreason.h"

#include <cerrno>

QString sysReason(int err)
{
    switch (err) {
    // EACCES and EPERM share one text, as do EBUSY and ETXTBSY, EMFILE and ENFILE, and ENODEV and
    // ENXIO below: the user reads the same reason whichever of the pair the system reported.
    case EACCES:
    case EPERM: return QStringLiteral("アクセス権がありません");
    case EROFS: return QStringLiteral("読み取り専用の場所です");
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません");
    case EDQUOT: return QStringLiteral("ディスクの使用量が上限に達しています");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダーが見つかりません");
    case ENOTDIR: return QStringLiteral("フォルダーではないものがパスに含まれています");
    case EISDIR: return QStringLiteral("同じ名前のフォルダーがあります");
    case EIO: return QStringLiteral("入出力エラーが発生しました");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルが使用中です");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM: return QStringLiteral("メモリが足りません");
    case ENOLCK: return QStringLiteral("ファイルをロックできません");
    case ESTALE: return QStringLiteral("ネットワーク上のファイルが無効になりました");
    case ELOOP: return QStringLiteral("シンボリックリンクの参照が多すぎます");
    case EEXIST: return QStringLiteral("同じ名前のファイルがあります");
    case EAGAIN: return QStringLiteral("一時的に使用できません");
    case ETIMEDOUT: return QStringLiteral("応答がありません");
    case ENODEV:
    case ENXIO: return QStringLiteral("装置がありません");
    case ENOTCONN: return QStringLiteral("ネットワークの共有フォルダやディスクへの接続が切れています");
    case ECONNABORTED: return QStringLiteral("接続が途中で切れました");
    case EHOSTDOWN: return QStringLiteral("接続先のコンピューターが停止しています");
    // The program's own codes sit in the same switch as the errno values, so none of them may
    // equal an errno the switch lists, or the cases would clash.
    case kNotRegularFile: return QStringLiteral("FIFOやデバイスなど、ファイルではないものが置かれています");
    case kDanglingLink: return QStringLiteral("リンク先のないシンボリックリンクが置かれています");
    case kLinkOutside: return QStringLiteral("データフォルダの外を指すシンボリックリンクが置かれています");
    case kLinkAtName: return QStringLiteral("ファイルではなくシンボリックリンクが置かれています");
    case kLinkNotStoreFile: return QStringLiteral("データのファイルではないものを指すシンボリックリンクが置かれています");
    case kNotMounted: return QStringLiteral("ディスクをマウントするフォルダですが、今は何もマウントされていません");
    case kEmptyMountPoint: return QStringLiteral("リンク先が書き込めない空のフォルダで、ディスクがマウントされていない可能性があります");
    // A code without a case, for example 9999, gives the generic text with "9999" in place of %1.
    default: return QStringLiteral("システムエラー（番号 %1）").arg(err);
    }
}

QString heldLockReason()
{
    return QStringLiteral("ほかのプログラムが保存中です");
}

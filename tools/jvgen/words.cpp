/*
 * Turns two tables of name words, written as UTF-16 raw string literals, into vectors of NameWord
 * that later code draws from. The parser splits a table into entries at each "/" and each entry
 * into space-separated fields taken by position, so a horse word and a crown name share the same
 * parser and differ only in how many fields they fill. horseWords and crownWords each parse their
 * table once, on first call, and hand out the same const vector on every later call. origin
 * formats a parsed word's meaning with its language mark for display.
 */
#include "words.h"

#include <QStringList>

namespace jvgen {

namespace {

// The words of horse names, each "katakana Latin meaning language [sex]", the entries parted by
// "/": words of English (英), Italian (伊), French (仏), Spanish (西), German (独), Latin (羅) and
// Japanese (日); a word of a sex (牡, 牝) suits only horses of that sex.
const char16_t kWords[] = uR"(
    スター Star 星 英 / ムーン Moon 月 英 / サン Sun 太陽 英 / ウインド Wind 風 英
    ブリーズ Breeze そよ風 英 / ストーム Storm 嵐 英 / レイン Rain 雨 英 / スノー Snow 雪 英
    フレア Flare 閃光 英 / ライト Light 光 英 / シャドウ Shadow 影 英 / ファイア Fire 炎 英
    リバー River 川 英 / オーシャン Ocean 大洋 英 / マリン Marine 海の 英 / フォレスト Forest 森 英
    メドウ Meadow 草原 英 / ヒル Hill 丘 英 / ピーク Peak 頂 英 / クラウン Crown 王冠 英
    キング King 王 英 牡 / クイーン Queen 女王 英 牝 / プリンス Prince 王子 英 牡 / ナイト Knight 騎士 英 牡
    ルビー Ruby 紅玉 英 / サファイア Sapphire 青玉 英 / パール Pearl 真珠 英 / ゴールド Gold 金 英
    シルバー Silver 銀 英 / ブルー Blue 青 英 / レッド Red 赤 英 / ホワイト White 白 英
    ブラック Black 黒 英 / ローズ Rose 薔薇 英 牝 / リリー Lily 百合 英 牝 / ダリア Dahlia ダリアの花 英 牝
    ダンス Dance 踊り 英 / ソング Song 歌 英 / メロディ Melody 旋律 英 / ドリーム Dream 夢 英
    ホープ Hope 希望 英 / ミラクル Miracle 奇跡 英 / グローリー Glory 栄光 英 / ブレイブ Brave 勇敢 英
    スピリット Spirit 精神 英 / ハート Heart 心 英 / ソウル Soul 魂 英 / ウィング Wing 翼 英
    アロー Arrow 矢 英 / ランス Lance 槍 英 / シールド Shield 盾 英 / ロード Road 道 英
    ゲート Gate 門 英 / タワー Tower 塔 英 / キャッスル Castle 城 英 / ガーデン Garden 庭 英
    パレス Palace 宮殿 英 / エンジェル Angel 天使 英 牝 / ドラゴン Dragon 竜 英 / タイガー Tiger 虎 英
    イーグル Eagle 鷲 英 / ファルコン Falcon 隼 英 / ホーク Hawk 鷹 英 / スワン Swan 白鳥 英
    ライオン Lion 獅子 英 / ウルフ Wolf 狼 英 / ベル Bell 鐘 英 / ハープ Harp 竪琴 英
    ノヴァ Nova 新星 英 / コメット Comet 彗星 英 / オーロラ Aurora 極光 英 / コスモ Cosmo 宇宙 英
    ミスト Mist 霧 英 / サンダー Thunder 雷 英 / ボルト Bolt 稲妻 英 / スウィフト Swift 迅速 英
    ダッシュ Dash 疾走 英 / ジャンプ Jump 跳躍 英 / フラワー Flower 花 英 / リーフ Leaf 葉 英
    ストーン Stone 石 英 / クリスタル Crystal 水晶 英 / ミント Mint 薄荷 英 / シナモン Cinnamon 肉桂 英
    メープル Maple 楓 英 / オリーブ Olive オリーブの木 英 / セージ Sage 賢者 英 / アトム Atom 原子 英
    ラッシュ Rush 突進 英 / ビート Beat 鼓動 英 / リズム Rhythm 律動 英 / ブライト Bright 輝く 英
    グレイス Grace 優雅 英 / オナー Honor 名誉 英 / レジェンド Legend 伝説 英 / ヴィクトリー Victory 勝利 英
    トライアンフ Triumph 凱旋 英 / フォーチュン Fortune 幸運 英 / ラッキー Lucky 幸運な 英 / ハッピー Happy 幸せな 英
    ジョイ Joy 喜び 英 / スマイル Smile 笑顔 英 / ウィッシュ Wish 願い 英 / プロミス Promise 約束 英
    デスティニー Destiny 運命 英 / フューチャー Future 未来 英 / ホライズン Horizon 地平線 英 / スカイ Sky 空 英
    クラウド Cloud 雲 英 / レインボー Rainbow 虹 英 / ドーン Dawn 夜明け 英 / サンライズ Sunrise 日の出 英
    サンセット Sunset 日没 英 / トワイライト Twilight 黄昏 英 / サマー Summer 夏 英 / ウィンター Winter 冬 英
    スプリング Spring 春 英 / オータム Autumn 秋 英 / アイランド Island 島 英 / レイク Lake 湖 英
    ベイ Bay 湾 英 / ケープ Cape 岬 英 / ハーバー Harbor 港 英 / バレー Valley 谷 英
    キャニオン Canyon 峡谷 英 / プレーリー Prairie 大草原 英 / フィールド Field 野原 英 / シーダー Cedar 杉 英
    パイン Pine 松 英 / オーク Oak 樫 英 / ウィロー Willow 柳 英 / アイビー Ivy 蔦 英
    クローバー Clover 白詰草 英 / ロータス Lotus 蓮 英 / アイリス Iris 菖蒲 英 / バイオレット Violet 菫 英 牝
    ジャスミン Jasmine 茉莉花 英 牝 / カメリア Camellia 椿 英 牝 / アンバー Amber 琥珀 英 / ジェイド Jade 翡翠 英
    オパール Opal 蛋白石 英 / トパーズ Topaz 黄玉 英 / エメラルド Emerald 翠玉 英 / コーラル Coral 珊瑚 英
    アイボリー Ivory 象牙 英 / スカーレット Scarlet 緋色 英 / クリムゾン Crimson 深紅 英 / インディゴ Indigo 藍 英
    グリーン Green 緑 英 / アイアン Iron 鉄 英 / スチール Steel 鋼 英 / フラッシュ Flash 閃光 英
    ブレイズ Blaze 炎 英 / スパーク Spark 火花 英 / フレイム Flame 炎 英 / ソニック Sonic 音速の 英
    ロケット Rocket ロケット 英 / ジェット Jet 噴射 英 / パワー Power 力 英 / フォース Force 力 英
    ワイルド Wild 野生の 英 / フリー Free 自由な 英 / リバティ Liberty 自由 英 / プライド Pride 誇り 英
    ノーブル Noble 高貴な 英 / ロイヤル Royal 王室の 英 / リーガル Regal 堂々たる 英 / グランド Grand 壮大な 英
    マスター Master 名人 英 / キャプテン Captain 主将 英 / ヒーロー Hero 英雄 英 牡 / ヒロイン Heroine 女主人公 英 牝
    レディ Lady 淑女 英 牝 / プリンセス Princess 王女 英 牝 / デューク Duke 公爵 英 牡 / バロン Baron 男爵 英 牡
    エンペラー Emperor 皇帝 英 牡 / エンプレス Empress 女帝 英 牝 / マダム Madam 奥様 英 牝 / ブラザー Brother 兄弟 英 牡
    ガール Girl 少女 英 牝 / マーメイド Mermaid 人魚 英 牝 / フェアリー Fairy 妖精 英 牝 / ゴッデス Goddess 女神 英 牝
    ミューズ Muse 詩神 英 牝 / ヴィーナス Venus 美の女神 英 牝 / アトラス Atlas 巨人 英 / オリオン Orion オリオン座 英
    フェニックス Phoenix 不死鳥 英 / ペガサス Pegasus 天馬 英 / ユニコーン Unicorn 一角獣 英 / タイタン Titan 巨神 英
    ジャイアント Giant 巨人 英 / セイント Saint 聖人 英 / ソード Sword 剣 英 / ブレード Blade 刃 英
    スピア Spear 槍 英 / ハンマー Hammer 槌 英 / アンカー Anchor 錨 英 / コンパス Compass 羅針盤 英
    ジャーニー Journey 旅 英 / クエスト Quest 探求 英 / ミッション Mission 使命 英 / チャレンジ Challenge 挑戦 英
    チャンス Chance 好機 英 / エース Ace 名手 英 / ティアラ Tiara 宝冠 英 牝 / ジュエル Jewel 宝石 英
    トレジャー Treasure 宝 英 / チャーム Charm 魅力 英 / マジック Magic 魔法 英 / ミスティック Mystic 神秘的な 英
    シークレット Secret 秘密 英 / ワンダー Wonder 驚異 英 / マーベル Marvel 驚嘆 英 / エコー Echo 反響 英
    ハーモニー Harmony 調和 英 / シンフォニー Symphony 交響曲 英 / ワルツ Waltz 円舞曲 英 / タンゴ Tango タンゴ 英
    サンバ Samba サンバ 英 / ジャズ Jazz ジャズ 英 / ブルース Blues ブルース 英 / ドラム Drum 太鼓 英
    コーラス Chorus 合唱 英 / キャンバス Canvas 画布 英 / カラー Color 色 英 / ポエム Poem 詩 英
    ストーリー Story 物語 英 / レター Letter 手紙 英 / メモリー Memory 記憶 英 / モーメント Moment 瞬間 英
    タイム Time 時 英 / エターナル Eternal 永遠の 英 / インフィニティ Infinity 無限 英 / ゼニス Zenith 天頂 英
    サミット Summit 頂上 英 / メテオ Meteor 流星 英 / ギャラクシー Galaxy 銀河 英 / プラネット Planet 惑星 英
    マーズ Mars 火星 英 / ジュピター Jupiter 木星 英 / サターン Saturn 土星 英 / マーキュリー Mercury 水星 英
    シリウス Sirius 天狼星 英 / ベガ Vega 織女星 英 / ポラリス Polaris 北極星 英 / ネビュラ Nebula 星雲 英
    ソーラー Solar 太陽の 英 / タイド Tide 潮 英 / ウェーブ Wave 波 英 / サーフ Surf 寄せ波 英
    コースト Coast 海岸 英 / ショア Shore 岸 英 / グレイシャー Glacier 氷河 英 / フロスト Frost 霜 英
    ブリザード Blizzard 猛吹雪 英 / トルネード Tornado 竜巻 英 / サイクロン Cyclone 暴風 英 / ハリケーン Hurricane 大暴風 英
    タイフーン Typhoon 台風 英 / ゲイル Gale 強風 英 / ゼファー Zephyr 西風 英 / テンペスト Tempest 大嵐 英
    ライトニング Lightning 稲光 英 / フォックス Fox 狐 英 / ベア Bear 熊 英 / パンサー Panther 豹 英
    ジャガー Jaguar ジャガー 英 / チーター Cheetah チーター 英 / ムスタング Mustang 野生馬 英 / バイソン Bison 野牛 英
    レイヴン Raven 大鴉 英 / ロビン Robin 駒鳥 英 / スパロー Sparrow 雀 英 / ラーク Lark 雲雀 英
    アウル Owl 梟 英 / コンドル Condor コンドル 英 / ドルフィン Dolphin 海豚 英 / ホエール Whale 鯨 英
    シャーク Shark 鮫 英 / オルカ Orca 鯱 英 / コブラ Cobra コブラ 英 / バタフライ Butterfly 蝶 英
    ハニー Honey 蜂蜜 英 / シュガー Sugar 砂糖 英 / キャンディ Candy 飴 英 / ベリー Berry 木の実 英
    チェリー Cherry 桜桃 英 / アップル Apple 林檎 英 / レモン Lemon 檸檬 英 / ピーチ Peach 桃 英
    メロン Melon 瓜 英 / プラム Plum 李 英 / グレープ Grape 葡萄 英 / ジンジャー Ginger 生姜 英
    ペッパー Pepper 胡椒 英 / ココア Cocoa ココア 英 / シルク Silk 絹 英 / ベルベット Velvet 天鵞絨 英
    サテン Satin 繻子 英 / コットン Cotton 木綿 英 / フェザー Feather 羽根 英 / サイレント Silent 静かな 英
    ジェントル Gentle 穏やかな 英 / スイート Sweet 甘い 英 / ピュア Pure 純粋な 英 / クリア Clear 澄んだ 英
    フレッシュ Fresh 新鮮な 英 / トップ Top 頂点 英 / プレミア Premier 最高の 英 / シュプリーム Supreme 至高の 英
    ウルトラ Ultra 極度の 英 / ハイパー Hyper 超越した 英 / スーパー Super 卓越した 英 / メガ Mega 巨大な 英
    ネオ Neo 新しい 英 / アルファ Alpha 最初 英 / オメガ Omega 最後 英 / デルタ Delta 三角州 英
    シグマ Sigma 総和 英 / エッジ Edge 刃先 英 / コア Core 核心 英 / プライム Prime 最良の 英
    ビビッド Vivid 鮮やかな 英 / ネオン Neon 輝く光 英 / パイロット Pilot 操縦士 英 / レンジャー Ranger 森林警備隊員 英
    ハンター Hunter 狩人 英 / ランナー Runner 走者 英 / レーサー Racer 競走者 英 / ライダー Rider 乗り手 英
    フライヤー Flyer 飛ぶもの 英 / ダンサー Dancer 踊り手 英 / シンガー Singer 歌い手 英 / セーラー Sailor 船乗り 英
    パイレーツ Pirates 海賊 英 / ルーチェ Luce 光 伊 / ソーレ Sole 太陽 伊 / ヴェント Vento 風 伊
    ステラ Stella 星 伊 / マーレ Mare 海 伊 / チェロ Cielo 空 伊 / フィオーレ Fiore 花 伊
    アモーレ Amore 愛 伊 / ベッラ Bella 美しい 伊 牝 / ドルチェ Dolce 甘美な 伊 / ヴィータ Vita 生命 伊
    フォルトゥナ Fortuna 幸運 伊 / グロリア Gloria 栄光 伊 / ノッテ Notte 夜 伊 / アルバ Alba 夜明け 伊
    テラ Terra 大地 伊 / ピアッツァ Piazza 広場 伊 / ブラーヴォ Bravo 見事 伊 / フォルツァ Forza 力 伊
    ヴィットリア Vittoria 勝利 伊 / コローナ Corona 王冠 伊 / レジーナ Regina 女王 伊 牝 / レオーネ Leone 獅子 伊
    アクイラ Aquila 鷲 伊 / ソーニョ Sogno 夢 伊 / クオーレ Cuore 心 伊 / アニマ Anima 魂 伊
    アルコ Arco 弓 伊 / オーロ Oro 金 伊 / アルジェント Argento 銀 伊 / ロッソ Rosso 赤 伊
    ビアンコ Bianco 白 伊 / ネロ Nero 黒 伊 / アズーロ Azzurro 空色 伊 / ヴェルデ Verde 緑 伊
    カント Canto 歌 伊 / ダンツァ Danza 踊り 伊 / テンポ Tempo 速さ 伊 / プレスト Presto 急速に 伊
    アレグロ Allegro 快活に 伊 / ヴィヴァーチェ Vivace 活発に 伊 / ポンテ Ponte 橋 伊 / トッレ Torre 塔 伊
    カステッロ Castello 城 伊 / イゾラ Isola 島 伊 / モンテ Monte 山 伊 / ラーゴ Lago 湖 伊
    ヌーヴォラ Nuvola 雲 伊 / ネーヴェ Neve 雪 伊 / トゥオーノ Tuono 雷 伊 / ランポ Lampo 稲妻 伊
    フオーコ Fuoco 炎 伊 / アクア Acqua 水 伊 / アリア Aria 詠唱 伊 / ソナタ Sonata 奏鳴曲 伊
    セレナータ Serenata 小夜曲 伊 / オペラ Opera 歌劇 伊 / ファンタジア Fantasia 幻想曲 伊 / カプリッチョ Capriccio 奇想曲 伊
    バンビーナ Bambina 女の子 伊 牝 / シニョーラ Signora 婦人 伊 牝 / ソレイユ Soleil 太陽 仏 / エトワール Etoile 星 仏
    シエル Ciel 空 仏 / メール Mer 海 仏 / ヴァン Vent 風 仏 / フルール Fleur 花 仏
    アムール Amour 愛 仏 / レーヌ Reine 女王 仏 牝 / クール Coeur 心 仏 / エスプリ Esprit 精神 仏
    レーヴ Reve 夢 仏 / エスポワール Espoir 希望 仏 / リュミエール Lumiere 光 仏 / オンブル Ombre 影 仏
    ニュアージュ Nuage 雲 仏 / ネージュ Neige 雪 仏 / オラージュ Orage 嵐 仏 / フードル Foudre 雷 仏
    ジャルダン Jardin 庭 仏 / シャトー Chateau 城 仏 / パレ Palais 宮殿 仏 / トゥール Tour 塔 仏
    ポン Pont 橋 仏 / リヴィエール Riviere 川 仏 / モンターニュ Montagne 山 仏 / フォレ Foret 森 仏
    プランタン Printemps 春 仏 / オトンヌ Automne 秋 仏 / イヴェール Hiver 冬 仏 / オーブ Aube 夜明け 仏
    ソワール Soir 夕べ 仏 / ミニュイ Minuit 真夜中 仏 / ルージュ Rouge 赤 仏 / ブラン Blanc 白 仏
    ノワール Noir 黒 仏 / オール Or 金 仏 / アルジャン Argent 銀 仏 / ビジュー Bijou 宝石 仏
    ペルル Perle 真珠 仏 / パピヨン Papillon 蝶 仏 / エーグル Aigle 鷲 仏 / フォコン Faucon 隼 仏
    シーニュ Cygne 白鳥 仏 / シャンソン Chanson 歌 仏 / ヴァルス Valse 円舞曲 仏 / バレエ Ballet 舞踊 仏
    エチュード Etude 練習曲 仏 / プレリュード Prelude 前奏曲 仏 / ノクターン Nocturne 夜想曲 仏 / プティット Petite 小さな 仏 牝
    シェリー Cherie 愛しい人 仏 牝 / グロワール Gloire 栄光 仏 / ヴィクトワール Victoire 勝利 仏 / デスタン Destin 運命 仏
    シャンス Chance 好機 仏 / ヴォヤージュ Voyage 旅 仏 / アヴニール Avenir 未来 仏 / エテルネル Eternel 永遠の 仏
    ソル Sol 太陽 西 / ルナ Luna 月 西 / エストレージャ Estrella 星 西 / シエロ Cielo 空 西
    マール Mar 海 西 / ビエント Viento 風 西 / フエゴ Fuego 炎 西 / アグア Agua 水 西
    ティエラ Tierra 大地 西 / フロール Flor 花 西 / コラソン Corazon 心 西 / アルマ Alma 魂 西
    エスペランサ Esperanza 希望 西 / アミーゴ Amigo 友 西 牡 / フィエスタ Fiesta 祭り 西 / プラタ Plata 銀 西
    ロホ Rojo 赤 西 / ブランコ Blanco 白 西 / アスール Azul 青 西 / ボニート Bonito 美しい 西
    レイナ Reina 女王 西 牝 / カバジェロ Caballero 騎士 西 牡 / フラメンコ Flamenco フラメンコ 西 / パロマ Paloma 鳩 西
    アギラ Aguila 鷲 西 / アルコン Halcon 隼 西 / ロボ Lobo 狼 西 / レオン Leon 獅子 西
    ティグレ Tigre 虎 西 / リオ Rio 川 西 / プラヤ Playa 浜 西 / イスラ Isla 島 西
    ノーチェ Noche 夜 西 / ビクトリア Victoria 勝利 西 / デスティーノ Destino 運命 西 / リベルタ Libertad 自由 西
    パシオン Pasion 情熱 西 / マニャーナ Manana 明日 西 / シエンプレ Siempre いつも 西 / シュテルン Stern 星 独
    ゾンネ Sonne 太陽 独 / モント Mond 月 独 / ヴィント Wind 風 独 / ヒンメル Himmel 空 独
    ブリッツ Blitz 稲妻 独 / ドンナー Donner 雷 独 / シュトルム Sturm 嵐 独 / フォイアー Feuer 炎 独
    ベルク Berg 山 独 / ヴァルト Wald 森 独 / ブルク Burg 城 独 / カイザー Kaiser 皇帝 独 牡
    ケーニッヒ Konig 王 独 牡 / リッター Ritter 騎士 独 牡 / アドラー Adler 鷲 独 / ファルケ Falke 隼 独
    ヴォルフ Wolf 狼 独 / レーヴェ Lowe 獅子 独 / ヘルト Held 英雄 独 牡 / トラウム Traum 夢 独
    グリュック Gluck 幸運 独 / フライハイト Freiheit 自由 独 / クラフト Kraft 力 独 / リヒト Licht 光 独
    シャッテン Schatten 影 独 / エーデル Edel 高貴な 独 / ヴァイス Weiss 白 独 / シュヴァルツ Schwarz 黒 独
    ロート Rot 赤 独 / ジルバー Silber 銀 独 / マイスター Meister 名人 独 / ツァウバー Zauber 魔法 独
    エンゲル Engel 天使 独 牝 / ブルーメ Blume 花 独 / ナハト Nacht 夜 独 / モルゲン Morgen 朝 独
    アーベント Abend 夕べ 独 / ヴィンター Winter 冬 独 / ヘルツ Herz 心 独 / ゼーレ Seele 魂 独
    リーベ Liebe 愛 独 / イグニス Ignis 炎 羅 / ヴェントゥス Ventus 風 羅 / カエルム Caelum 天 羅
    ルクス Lux 光 羅 / ノクス Nox 夜 羅 / アウルム Aurum 金 羅 / ヴィルトゥス Virtus 徳 羅
    ヴィクトル Victor 勝者 羅 牡 / レックス Rex 王 羅 牡 / マグヌス Magnus 偉大な 羅 / マキシマス Maximus 最大の 羅
    フォルティス Fortis 勇敢な 羅 / ヴェリタス Veritas 真理 羅 / フィデス Fides 信頼 羅 / スペス Spes 希望 羅
    アモール Amor 愛 羅 / ヴォックス Vox 声 羅 / アストラ Astra 星々 羅 / オルビス Orbis 世界 羅
    ムンドゥス Mundus 世界 羅 / フェリックス Felix 幸福な 羅 / ラウルス Laurus 月桂樹 羅 / レオ Leo 獅子 羅
    ウルサ Ursa 熊 羅 / シグナス Cygnus 白鳥座 羅 / リラ Lyra 琴座 羅 / ドラコ Draco 竜 羅
    コルヴス Corvus 烏 羅 / サクラ Sakura 桜 日 / ハナ Hana 花 日 / カゼ Kaze 風 日
    ソラ Sora 空 日 / ウミ Umi 海 日 / ヤマ Yama 山 日 / カワ Kawa 川 日
    ツキ Tsuki 月 日 / ホシ Hoshi 星 日 / ユキ Yuki 雪 日 / アメ Ame 雨 日
    ヒカリ Hikari 光 日 / カガヤキ Kagayaki 輝き 日 / ハヤテ Hayate 疾風 日 / イカズチ Ikazuchi 雷 日
    ホマレ Homare 誉れ 日 / ミヤビ Miyabi 雅 日 / ツバサ Tsubasa 翼 日 / ユメ Yume 夢 日
    ミライ Mirai 未来 日 / アスカ Asuka 飛鳥 日 / ヤマト Yamato 大和 日 / サムライ Samurai 侍 日 牡
    ショウグン Shogun 将軍 日 牡 / オウジャ Oja 王者 日 / テンマ Temma 天馬 日 / リュウ Ryu 竜 日
    トラ Tora 虎 日 / タカ Taka 鷹 日 / ワシ Washi 鷲 日 / ツル Tsuru 鶴 日
    ヒバリ Hibari 雲雀 日 / ツバメ Tsubame 燕 日 / カエデ Kaede 楓 日 / モミジ Momiji 紅葉 日
    ツバキ Tsubaki 椿 日 / アヤメ Ayame 菖蒲 日 牝 / スミレ Sumire 菫 日 牝 / ボタン Botan 牡丹 日
    キク Kiku 菊 日 / ウメ Ume 梅 日 / マツ Matsu 松 日 / タケ Take 竹 日
    ハル Haru 春 日 / ナツ Natsu 夏 日 / アキ Aki 秋 日 / フユ Fuyu 冬 日
    アサ Asa 朝 日 / ヨル Yoru 夜 日 / ユウヒ Yuhi 夕日 日 / アサヒ Asahi 朝日 日
    ニジ Niji 虹 日 / クモ Kumo 雲 日 / ミズ Mizu 水 日 / イシ Ishi 石 日
    コハク Kohaku 琥珀 日 / ヒスイ Hisui 翡翠 日 / サンゴ Sango 珊瑚 日 / ルリ Ruri 瑠璃 日
    コガネ Kogane 黄金 日 / シロガネ Shirogane 白銀 日 / クレナイ Kurenai 紅 日 / アカネ Akane 茜 日
    ミドリ Midori 緑 日 / キミ Kimi 君 日 / ココロ Kokoro 心 日 / イノリ Inori 祈り 日
    ネガイ Negai 願い 日 / チカイ Chikai 誓い 日 / マコト Makoto 誠 日 / ホノオ Honoo 炎 日
    イブキ Ibuki 息吹 日 / ナギ Nagi 凪 日 / ミナト Minato 港 日 / シマ Shima 島 日
    ハマ Hama 浜 日 / サト Sato 里 日 / ミヤコ Miyako 都 日 / ハナビ Hanabi 花火 日
    マツリ Matsuri 祭 日 / ウタ Uta 歌 日 / マイ Mai 舞 日 / ヒビキ Hibiki 響き 日
    ツヅミ Tsuzumi 鼓 日 / カナデ Kanade 奏で 日 / ウララ Urara 麗らか 日 / ノゾミ Nozomi 望み 日
    メグミ Megumi 恵み 日 / ハルカ Haruka 遥か 日 / トワ Towa 永遠 日 / イザヨイ Izayoi 十六夜 日
    カスミ Kasumi 霞 日 / シズク Shizuku 雫 日 / ミカヅキ Mikazuki 三日月 日 / キラメキ Kirameki 煌めき 日
    サザナミ Sazanami 細波 日 / ハヤブサ Hayabusa 隼 日 / イナホ Inaho 稲穂 日 / ミノリ Minori 実り 日
)";

// Crown names (冠名) that owners put before their horses' names: the old provinces.
const char16_t kCrowns[] = uR"(
    アワ Awa / イガ Iga / イズ Izu / イセ Ise / イヨ Iyo / オウミ Omi / オワリ Owari / カイ Kai / カガ Kaga
    カズサ Kazusa / キイ Kii / サツマ Satsuma / サド Sado / シナノ Shinano / スオウ Suo / スルガ Suruga
    タジマ Tajima / タンバ Tamba / トサ Tosa / ナガト Nagato / ノト Noto / ハリマ Harima / ヒゴ Higo / ヒダ Hida
    ヒュウガ Hyuga / ブゼン Buzen / ミカワ Mikawa / ミノ Mino / ムツ Mutsu / ヤマシロ Yamashiro / ワカサ Wakasa
    エチゴ Echigo / デワ Dewa / ホウキ Hoki / イナバ Inaba / イワミ Iwami / ビンゴ Bingo / ミマサカ Mimasaka
    サガミ Sagami / ムサシ Musashi / ヒタチ Hitachi / シモツケ Shimotsuke / コウズケ Kozuke / エチゼン Echizen
    カワチ Kawachi / セッツ Settsu / アワジ Awaji / サヌキ Sanuki / チクゼン Chikuzen / ブンゴ Bungo
    ヒゼン Hizen / オオスミ Osumi / イキ Iki / ツシマ Tsushima / ヒダカ Hidaka
)";

// Reads a table of the form of kWords or kCrowns: every piece between "/" marks becomes exactly
// one NameWord, in table order. No piece is skipped, so an entry left empty would yield a word
// with every field empty. Fields are found only by their position and parted by spaces, so a
// katakana, Latin, meaning or language field must itself contain no space, or every field after it
// shifts by one.
std::vector<NameWord> parse(const char16_t* text)
{
    std::vector<NameWord> words;
    // fromUtf16 without a size reads the char16_t array up to its terminating zero. The leading
    // newline and indentation of the raw string end up inside the first entry and the trailing
    // newline inside the last one; the next line removes them.
    for (const QString& entry : QString::fromUtf16(text).split(u'/')) {
        // simplified() trims the ends and turns every run of whitespace into one space, including
        // the line breaks and indentation of the raw literal. Splitting on a single space then
        // gives clean fields. An entry that spans two source lines still parses as one entry,
        // because only "/" ends it.
        const QStringList f = entry.simplified().split(u' ');
        NameWord w;
        // QStringList::value returns an empty QString for an index past the end rather than
        // failing. That is how a crown entry such as "アワ Awa" gets only kana and eng, with meaning
        // and lang left empty, and how a horse word without a fifth field gets no sex mark.
        w.kana = f.value(0);
        w.eng = f.value(1);
        w.meaning = f.value(2);
        w.lang = f.value(3);
        // Only the exact marks 牡 and 牝 set a sex; anything else, including a missing fifth field,
        // leaves 0, so the word suits either sex. For example, "キング King 王 英 牡" parses to kana
        // キング, eng King, meaning 王, lang 英 and sex 1, while "スター Star 星 英" gets sex 0.
        w.sex = f.value(4) == u"牡" ? 1 : f.value(4) == u"牝" ? 2 : 0;
        // The vector keeps the order of the table, so inserting, removing or reordering entries in
        // kWords or kCrowns changes which word a given index into the result names.
        words.push_back(w);
    }
    return words;
}

} // namespace

// Builds the display text from the meaning and lang fields alone; the katakana and Latin forms
// play no part.
QString NameWord::origin() const
{
    // The 日 mark shows the word as native, so its meaning stands alone: "サクラ Sakura 桜 日" gives
    // "桜". Any other lang is appended in fullwidth brackets, so "ルーチェ Luce 光 伊" gives "光（伊）". A
    // crown entry has both meaning and lang empty and so falls into the second branch, giving the
    // brackets with nothing in or before them.
    return lang == u"日" ? meaning : meaning + u'（' + lang + u'）';
}

// The returned reference stays valid for the rest of the program, because it refers to a
// function-local static.
const std::vector<NameWord>& horseWords()
{
    // The static is initialised on the first call only, and the language guarantees that this
    // happens once even if threads call at the same moment. Every later call returns the same
    // already-parsed vector without reparsing kWords.
    static const std::vector<NameWord> words = parse(kWords);
    return words;
}

// The same lazy, parse-once pattern as horseWords, over kCrowns.
const std::vector<NameWord>& crownWords()
{
    // Crown entries carry only kana and eng, so every element here has an empty meaning and lang
    // and sex 0, since the parser fills fields by position.
    static const std::vector<NameWord> crowns = parse(kCrowns);
    return crowns;
}

} // namespace jvgen

// Everything the kit's programs say to a person, one row per message, in
// English and Japanese (JwwMessages.h), and the language they say it in:
// the user's (JwwUserLanguage), chosen once per run. A check's faults come
// from the library's own rows, in the same language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "JwwMessages.h"

namespace kit {

// The language of this run's messages.
inline TJwwLanguage Language()
{
    // A function-local static: the language is asked for on the first call and kept, so a later
    // change of the user's setting has no effect and one run's messages never mix languages. The
    // function is inline, so the sources that include this header share the one value, and C++
    // makes its initialisation safe between threads.
    static const TJwwLanguage language = JwwUserLanguage();
    return language;
}

// The message in this run's language.
inline std::string Text(const TJwwMessage& m, std::initializer_list<std::string_view> args = {})
{
    // Arguments go by position: the first fills {1}, the second {2}. They are views of finished
    // text, so a number has to be turned into digits first, and a message used inside another has
    // to go through Text itself before it is passed on. Temporaries in the braces live until the
    // end of the calling expression, and the result owns its text.
    return JwwMessageText(m, Language(), args);
}

namespace messages {

// ---- jww-run: its usage -----------------------------------------------------------

inline constexpr TJwwMessage kRunUsage{
    "usage: jww-run [options] [--] TOOL [ARGS...]\n"
    "Runs TOOL as the host does: JWC_TEMP.TXT beside a copy of it in a scratch folder,\n"
    "started from another folder, and names what it left.\n"
    "  --file FILE          the exchange file to hand over (else one is built:)\n"
    "  --points \"x,y x,y\"   the indicated points 1, 2, ...\n"
    "  --select FILE        the selected entities (and the settings) of FILE\n"
    "  --current LIST       current attributes, e.g. lg2,ly3,lc5,lt1,lw3,cn3\n"
    "  --utf8               build the file in UTF-8 with byte-order mark (else code page 932)\n"
    "  --with FILE          copy FILE beside the tool too (repeatable)\n"
    "  --interpreter CMD    run TOOL as a script: CMD TOOL ARGS... EXCHANGE-FILE (e.g. \"awk -f\")\n"
    "  --stdout             what the script prints is the command file (when it ends with 0\n"
    "                       and printed something)\n"
    "  --timeout SECONDS    stop the tool after this long (default 60)\n"
    "  --keep DIR           use DIR as the scratch folder and keep it\n"
    "  --svg DIR            write DIR/before.svg and DIR/after.svg with jww-preview\n"
    "  --print              print the command file\n"
    "  --                   ends the options: TOOL follows\n"
    "A TOOL ending in .exe runs under Wine (Japanese locale; a virtual display for a GUI\n"
    "program) where the system is not Windows. Whatever the tool starts is stopped when\n"
    "it ends.\n"
    "Exit status: 0 well-formed command file or hq; 2 not accepted (file unchanged);\n"
    "3 no regular file at JWC_TEMP.TXT; 4 malformed lines or an empty file; 5 timed out;\n"
    "6 crashed (a signal, an exception code); 7 the tool failed (another status than 0);\n"
    "1 the run could not be done.\n",
    nullptr,
    "使い方: jww-run [オプション] [--] ツール [引数...]\n"
    "ホストと同じようにツールを実行します。作業フォルダーにツールの複製を置き、その横に\n"
    "JWC_TEMP.TXT を置いて、別のフォルダーから起動し、ツールが残したものを報告します。\n"
    "  --file ファイル      渡す交換ファイル（指定しないときは次のオプションから作ります）\n"
    "  --points \"x,y x,y\"   指示点 1、2、...\n"
    "  --select ファイル    ファイルの選択図形（と設定）\n"
    "  --current 一覧       現在の属性。例: lg2,ly3,lc5,lt1,lw3,cn3\n"
    "  --utf8               バイト順マーク付きの UTF-8 で作ります（指定しないときはコードページ 932）\n"
    "  --with ファイル      ファイルもツールの横に複製します（繰り返し指定できます）\n"
    "  --interpreter CMD    ツールをスクリプトとして実行します: CMD ツール 引数... 交換ファイル（例: \"awk -f\"）\n"
    "  --stdout             スクリプトが出力したものをコマンドファイルとします（状態 0 で終わり、\n"
    "                       何か出力したとき）\n"
    "  --timeout 秒         この時間が過ぎたらツールを止めます（既定は 60）\n"
    "  --keep フォルダー    フォルダーを作業フォルダーとして使い、残します\n"
    "  --svg フォルダー     jww-preview でフォルダー/before.svg と フォルダー/after.svg を書きます\n"
    "  --print              コマンドファイルを表示します\n"
    "  --                   オプションの終わり。このあとにツールを書きます\n"
    ".exe で終わるツールは、Windows 以外では Wine で実行します（日本語ロケール、GUI の\n"
    "プログラムには仮想ディスプレイ）。ツールが起動したものは、ツールの終了時にすべて止めます。\n"
    "終了状態: 0 正しいコマンドファイルまたは hq、2 受け付けられない（ファイルがそのまま）、\n"
    "3 JWC_TEMP.TXT に通常のファイルがない、4 ホストが読めない行または空のファイル、5 時間切れ、\n"
    "6 異常終了（シグナル、例外コード）、7 ツールが失敗（0 以外の終了状態）、\n"
    "1 実行できなかった。\n"};

// ---- jww-run: the options and the run's preparation ---------------------------------

inline constexpr TJwwMessage kTimeoutValue{
    "--timeout takes a number of seconds above 0", nullptr,
    "--timeout には 0 より大きい秒数を指定します"};
// One row for two mistakes: an option that is not known, and a known one that ends the command
// line without its value.
inline constexpr TJwwMessage kUnknownOption{
    "unknown option or missing value: {1}", nullptr,
    "不明なオプションか、値がありません: {1}"};
// A file given with --file is passed on unaltered, whereas these four options describe the content
// or encoding of a file still to be made, so the two ways cannot be combined.
inline constexpr TJwwMessage kFileExcludes{
    "--file hands over a file as it is: --points, --select, --current and --utf8 build one instead", nullptr,
    "--file はファイルをそのまま渡します。--points、--select、--current、--utf8 はファイルを作るためのもので、一緒には使えません"};
// The option turns a script's printed text into the command file, which has no meaning for a tool
// that writes JWC_TEMP.TXT itself.
inline constexpr TJwwMessage kStdoutNeedsScript{
    "--stdout is for scripts run with --interpreter", nullptr,
    "--stdout は --interpreter で実行するスクリプトのためのものです"};
inline constexpr TJwwMessage kNoSuchTool{
    "no such tool: {1}", nullptr,
    "ツールがありません: {1}"};
inline constexpr TJwwMessage kTempNoFolder{
    "the temporary folder {1} is no folder", nullptr,
    "一時フォルダー {1} はフォルダーではありません"};
// As the row above, but naming the environment variable that supplied the folder, so that the user
// knows what to correct.
inline constexpr TJwwMessage kTempNoFolderNamed{
    "the temporary folder {1} is no folder (TMPDIR)", nullptr,
    "一時フォルダー {1} はフォルダーではありません（TMPDIR）"};
inline constexpr TJwwMessage kCannotMakeScratch{
    "cannot make the scratch folder {1}: {2}", nullptr,
    "作業フォルダー {1} を作れません: {2}"};
inline constexpr TJwwMessage kCannotRead{
    "cannot read {1}", nullptr,
    "{1} を読めません"};
// The same failure as kCannotRead, for places where a reason is known; {2} holds it.
inline constexpr TJwwMessage kCannotReadWhy{
    "cannot read {1}: {2}", nullptr,
    "{1} を読めません: {2}"};
inline constexpr TJwwMessage kExchangeFile{
    "exchange file: {1}", nullptr,
    "交換ファイル: {1}"};
// A comma joins the two coordinates of a point and a space parts the points: "0,0 100,50" is two
// points, indicated points 1 and 2.
inline constexpr TJwwMessage kPointsValue{
    "--points takes \"x,y x,y ...\" (at most 99 points)", nullptr,
    "--points には \"x,y x,y ...\" を指定します（99 点まで）"};
// Here the comma parts whole items, each a two-letter key followed directly by its value;
// "lg2,ly3" is two items.
inline constexpr TJwwMessage kCurrentValue{
    "--current takes items like lg2,ly3,lc5,lt1,lw3,cn3", nullptr,
    "--current には lg2,ly3,lc5,lt1,lw3,cn3 のような項目を指定します"};
inline constexpr TJwwMessage kCannotWriteExchange{
    "cannot write the exchange file", nullptr,
    "交換ファイルを書けません"};
// Both arguments are texts made from other rows, such as the encoding names and counts below, so
// they must be rendered in the same language before they are put in.
inline constexpr TJwwMessage kExchangeBuilt{
    "exchange file built: {1}, {2}", nullptr,
    "交換ファイルを作りました: {1}、{2}"};
inline constexpr TJwwMessage kBuiltUtf8{"UTF-8", nullptr, "UTF-8"};
inline constexpr TJwwMessage kBuiltCp932{"code page 932", nullptr, "コードページ 932"};
// A count has three texts: the English plural, the English singular and the Japanese, which needs
// no separate singular. Rows without a count have nullptr in the middle. So 3 gives "3 points" and
// 1 gives "1 point".
inline constexpr TJwwMessage kPoints{"{1} points", "{1} point", "指示点 {1}"};
inline constexpr TJwwMessage kEntities{"{1} entities", "{1} entity", "図形 {1}"};
inline constexpr TJwwMessage kDescribed{"{1}, {2}", nullptr, "{1}、{2}"};
// A row of its own for a run with current attributes, since leaving {3} empty in one shared row
// would end the sentence in a dangling "current".
inline constexpr TJwwMessage kDescribedCurrent{"{1}, {2}, current {3}", nullptr, "{1}、{2}、現在の属性 {3}"};
inline constexpr TJwwMessage kCannotWrite{
    "cannot write {1}", nullptr,
    "{1} を書けません"};
inline constexpr TJwwMessage kCannotCopyTool{
    "cannot copy the tool and its files: {1}", nullptr,
    "ツールとそのファイルを複製できません: {1}"};
inline constexpr TJwwMessage kScratchKept{
    "scratch folder, kept: {1}", nullptr,
    "作業フォルダー（残します）: {1}"};
// No space stands between {1} and {2}, so a text for {2} must bring its own leading space, and an
// empty one leaves no gap. {4} is the folder the tool is started from, deliberately not the one it
// lies in, which shows up tools that rely on the current folder.
inline constexpr TJwwMessage kRunning{
    "running {1}{2} ({3}) from {4}", nullptr,
    "{1}{2} を実行します（{3}）。起動するフォルダー: {4}"};
// The tool did not start at all; kToolFailed is for one that ran and ended with a status other
// than 0.
inline constexpr TJwwMessage kCannotStart{
    "cannot start {1}: {2}", nullptr,
    "{1} を起動できません: {2}"};

// How the tool is started ({3} of kRunning).
inline constexpr TJwwMessage kHowNative{"native", nullptr, "ネイティブ"};
// {1} is the command given with --interpreter, for example awk -f.
inline constexpr TJwwMessage kHowScript{"script, by {1}", nullptr, "スクリプト、{1} で実行"};
inline constexpr TJwwMessage kHowWine{"under Wine", nullptr, "Wine で実行"};
inline constexpr TJwwMessage kHowWineGui{"under Wine, GUI on a virtual display", nullptr,
                                         "Wine で実行、GUI は仮想ディスプレイに表示"};
inline constexpr TJwwMessage kHowWineGuiBare{"under Wine, GUI without a virtual display", nullptr,
                                             "Wine で実行、GUI は仮想ディスプレイなし"};
// Wraps another of these rows: {1} is the rendered way of starting, {2} the name of the missing
// helper program. A Unix exit status keeps 8 bits, so a Windows code of 256 arrives as 0 and looks
// like success, and 0xC0000005, an access violation, arrives as 5 and looks like an ordinary
// failure.
inline constexpr TJwwMessage kHowNoLauncher{
    "{1}, no {2} beside jww-run: only the low byte of its exit code", nullptr,
    "{1}。jww-run の横に {2} がないため、終了コードは下位 1 バイトだけです"};
inline constexpr TJwwMessage kNeedsWine{
    "a .exe needs Wine, and neither wine64 nor wine is in PATH", nullptr,
    ".exe には Wine が要りますが、PATH に wine64 も wine もありません"};

// ---- jww-run: how the tool ended ------------------------------------------------------

inline constexpr TJwwMessage kSeconds{"{1} s", nullptr, "{1} 秒"};
// {1} is a duration with its unit, as kSeconds makes it: the Japanese text sets its word for
// "after" directly behind it, so a bare number would read wrongly.
inline constexpr TJwwMessage kTimedOut{
    "timed out: stopped after {1} (--timeout {2})", nullptr,
    "時間切れ: {1}後に止めました（--timeout {2}）"};
// {3} follows the number without a separator, so a signal's name has to bring its own, as in ",
// SIGSEGV" behind 11; empty, it leaves just the number.
inline constexpr TJwwMessage kCrashedSignal{
    "crashed after {1} (signal {2}{3})", nullptr,
    "{1}後に異常終了しました（シグナル {2}{3}）"};
// For Windows programs, which report a crash through an exception code and not a signal. {3} comes
// from the names below and must not be empty, because the comma before it is fixed.
inline constexpr TJwwMessage kCrashedException{
    "crashed after {1} (exception code {2}, {3})", nullptr,
    "{1}後に異常終了しました（例外コード {2}、{3}）"};
// The Japanese sentence puts the time before the status. The placeholders are numbered, so the
// caller passes status, then time, for both languages.
inline constexpr TJwwMessage kToolFailed{
    "the tool failed: exit status {1} after {2}", nullptr,
    "ツールが失敗しました: {2}後に終了状態 {1}"};
// Says no more than how the process ended. The run can still end with status 2, 3 or 4, depending
// on what is found at JWC_TEMP.TXT.
inline constexpr TJwwMessage kExitZero{
    "exit status 0 after {1}", nullptr,
    "{1}後に終了状態 0 で終わりました"};
// The run itself was interrupted, in contrast to kCrashedSignal, where the signal ended the tool.
inline constexpr TJwwMessage kStoppedBySignal{
    "stopped by signal {1}: the tool and what it started were stopped", nullptr,
    "シグナル {1} で止まりました。ツールと、ツールが起動したものを止めました"};

// The names of exception codes ({3} of kCrashedException).
inline constexpr TJwwMessage kAccessViolation{"access violation", nullptr, "アクセス違反"};
inline constexpr TJwwMessage kStackOverflow{"stack overflow", nullptr, "スタックオーバーフロー"};
inline constexpr TJwwMessage kIllegalInstruction{"illegal instruction", nullptr, "不正な命令"};
inline constexpr TJwwMessage kIntegerDivision{"integer division by zero", nullptr, "整数の 0 による除算"};
// Ordinary overflowing arithmetic raises no exception on x86. The usual source is a division whose
// quotient does not fit, such as the smallest int divided by -1.
inline constexpr TJwwMessage kIntegerOverflow{"integer overflow", nullptr, "整数のオーバーフロー"};
inline constexpr TJwwMessage kPrivilegedInstruction{"privileged instruction", nullptr, "特権命令"};
// Floating-point exceptions are masked by default on Windows, and such a division then yields
// infinity; this code appears for programs whose runtime or own code unmasks them.
inline constexpr TJwwMessage kFloatDivision{"floating-point division by zero", nullptr, "浮動小数点数の 0 による除算"};
// Windows uses this code for fast-fail exits in general, abort() in the Microsoft runtime among
// them, so the name alone does not prove that a buffer was overrun.
inline constexpr TJwwMessage kStackBufferOverrun{"stack buffer overrun", nullptr, "スタックバッファーのオーバーラン"};
inline constexpr TJwwMessage kHeapCorruption{"heap corruption", nullptr, "ヒープの破損"};
// The loader gives up before the tool's own code runs. The scratch folder holds a copy of the
// tool, so a DLL that normally lies beside it has to be brought along using --with.
inline constexpr TJwwMessage kDllNotFound{"a DLL not found", nullptr, "DLL が見つかりません"};
// The DLL was found, but its initialisation reported failure, so copying more files may not help.
inline constexpr TJwwMessage kDllFailed{"a DLL failed to start", nullptr, "DLL の初期化に失敗しました"};
inline constexpr TJwwMessage kBreakpoint{"breakpoint", nullptr, "ブレークポイント"};
inline constexpr TJwwMessage kCppException{"C++ exception", nullptr, "C++ の例外"};
// The general word for a code that has no name of its own here; it keeps {3} of kCrashedException
// filled.
inline constexpr TJwwMessage kException{"exception", nullptr, "例外"};

// ---- jww-run: what the tool did ----------------------------------------------------------

inline constexpr TJwwMessage kItPrinted{"it printed:", nullptr, "ツールの出力:"};
inline constexpr TJwwMessage kOnStandardError{"on standard error:", nullptr, "標準エラー出力:"};
// Wine writes its own diagnostics to the same streams as the program; a separate heading keeps
// them from being taken for the tool's output.
inline constexpr TJwwMessage kWinePrinted{"Wine itself printed (not the tool):", nullptr,
                                          "Wine 自身の出力（ツールの出力ではありません）:"};
// {1} counts bytes, not lines. The bar at the front makes the note look like a part of the quoted
// output in which it stands.
inline constexpr TJwwMessage kBytesLeftOut{"| ... {1} bytes left out ...", nullptr, "| ... {1} バイト省略 ..."};
// The tool is started from another folder, so one that opens JWC_TEMP.TXT by its bare name writes
// there. The file beside the tool then stays as it was, and the run would otherwise look as if the
// tool had done nothing.
inline constexpr TJwwMessage kWroteAstray{
    "it wrote {1} into the current folder, not beside itself", nullptr,
    "ツールは {1} を自分の横ではなく、カレントフォルダーに書きました"};
inline constexpr TJwwMessage kLeftRunning{
    "{1} processes left running were stopped", "{1} process left running was stopped",
    "実行中のまま残ったプロセス {1} 個を止めました"};
// Belongs to --stdout, where the printed text has to be stored as the command file after the
// script has ended.
inline constexpr TJwwMessage kCannotWritePrinted{
    "cannot write what the script printed into {1}", nullptr,
    "スクリプトの出力を {1} に書けません"};

// ---- jww-run: what is at JWC_TEMP.TXT -------------------------------------------------------

inline constexpr TJwwMessage kGone{"{1} is gone", nullptr, "{1} がなくなりました"};
// A dangling link: the name exists, but there is no file behind it to read, so it counts as no
// regular file.
inline constexpr TJwwMessage kLinkToMissing{"{1} is a link to {2}, which does not exist", nullptr,
                                            "{1} は {2} へのリンクで、リンク先がありません"};
// {3} is one of the kinds below, for a link whose target exists but is something other than a
// regular file.
inline constexpr TJwwMessage kLinkToKind{"{1} is a link to {2}, {3}", nullptr, "{1} は {2} へのリンクで、リンク先は{3}です"};
inline constexpr TJwwMessage kLinkTo{"{1} is a link to {2}", nullptr, "{1} は {2} へのリンクです"};
// {1} is a kind such as "a directory", not the file's name, which the other rows of this group
// take as {1}.
inline constexpr TJwwMessage kInItsPlace{"{1} is in its place", nullptr, "その場所には{1}があります"};
inline constexpr TJwwMessage kToolWrote{"{1} holds what the tool wrote", nullptr, "{1} にはツールが書いた内容があります"};
// An unchanged file means that the tool gave no answer, which is the "not accepted" outcome,
// status 2, even if the tool ended with 0.
inline constexpr TJwwMessage kAsHostWrote{"{1} is as the host wrote it", nullptr, "{1} はホストが書いたままです"};
// An answer that is accepted but draws nothing; it shares status 0 with a well-formed command
// file.
inline constexpr TJwwMessage kIsHq{"{1} is hq", nullptr, "{1} は hq です"};
inline constexpr TJwwMessage kIsWellFormed{"{1} is a well-formed command file", nullptr, "{1} は正しいコマンドファイルです"};
inline constexpr TJwwMessage kHostCannotRead{"{1} holds lines the host cannot read", nullptr,
                                             "{1} にはホストが読めない行があります"};

// What else is at the name ({1} of kInItsPlace, {3} of kLinkToKind).
inline constexpr TJwwMessage kADirectory{"a directory", nullptr, "フォルダー"};
// The English kinds carry their article, because they are set into sentences as they stand; a new
// kind must do the same.
inline constexpr TJwwMessage kAFifo{"a FIFO", nullptr, "FIFO"};
inline constexpr TJwwMessage kASocket{"a socket", nullptr, "ソケット"};
inline constexpr TJwwMessage kABlockDevice{"a block device", nullptr, "ブロックデバイス"};
inline constexpr TJwwMessage kACharacterDevice{"a character device", nullptr, "キャラクターデバイス"};
inline constexpr TJwwMessage kALink{"a link", nullptr, "リンク"};
// The last resort for a kind that none of the rows above names.
inline constexpr TJwwMessage kNoRegularFile{"something that is no regular file", nullptr, "通常のファイルではないもの"};

// ---- jww-run: the outcome -------------------------------------------------------------------

inline constexpr TJwwMessage kOutcomeEnded{"outcome: {1}; {2}", nullptr, "結果: {1}。{2}"};
// {1} tells what was found at the name. The reason in brackets is an argument here, while the next
// row has it fixed as a failed write-back.
inline constexpr TJwwMessage kOutcomeNoFileFailed{"outcome: no file: {1} ({2})", nullptr, "結果: ファイルなし: {1}（{2}）"};
inline constexpr TJwwMessage kOutcomeNoFile{"outcome: no file: {1} (the write-back failed)", nullptr,
                                            "結果: ファイルなし: {1}（書き戻しに失敗しました）"};
inline constexpr TJwwMessage kOutcomeNotAccepted{"outcome: not accepted: {1}", nullptr, "結果: 受け付けられません: {1}"};
inline constexpr TJwwMessage kOutcomeHq{"outcome: hq: accepted, nothing to draw", nullptr,
                                        "結果: hq: 受け付けられ、作図するものはありません"};
// Counts the faults found, not the lines that hold them.
inline constexpr TJwwMessage kOutcomeMalformed{"outcome: malformed: {1} faults the host cannot read",
                                               "outcome: malformed: {1} fault the host cannot read",
                                               "結果: 不正: ホストが読めない誤りが {1} 件あります"};
inline constexpr TJwwMessage kOutcomeWellFormed{"outcome: command file, well-formed", nullptr,
                                                "結果: コマンドファイル、正しい形式です"};

// ---- jww-run: the rest ------------------------------------------------------------------------

inline constexpr TJwwMessage kTheCommandFile{"the command file:", nullptr, "コマンドファイル:"};
// Missing pictures have no exit status of their own in the usage text; this line is how the user
// learns why --svg gave none.
inline constexpr TJwwMessage kNoPreview{"no jww-preview beside jww-run or in PATH: no pictures", nullptr,
                                        "jww-run の横にも PATH にも jww-preview がないため、図は作りません"};
inline constexpr TJwwMessage kPictureBefore{"picture before: {1}", nullptr, "実行前の図: {1}"};
inline constexpr TJwwMessage kPictureAfter{"picture after: {1}", nullptr, "実行後の図: {1}"};

// ---- jww-check and the check's report ---------------------------------------------------------

inline constexpr TJwwMessage kCheckUsage{"usage: jww-check FILE...\n", nullptr, "使い方: jww-check ファイル...\n"};
// The number that decides between plural and singular is {2} here, since the file takes {1}; in
// the other counted rows it is {1}.
inline constexpr TJwwMessage kMoreFaults{"{1}: {2} more faults not shown", "{1}: {2} more fault not shown",
                                         "{1}: ほかに表示していない誤りが {2} 件あります"};
// The summary line: the file, "well-formed" or its faults, its lines, the check's summary.
inline constexpr TJwwMessage kCheckSummaryLine{"{1}: {2}, {3}; {4}", nullptr, "{1}: {2}、{3}。{4}"};
inline constexpr TJwwMessage kWellFormed{"well-formed", nullptr, "正しい形式"};
// Either this or kWellFormed fills {2} of kCheckSummaryLine, and kLineCount fills {3}: two faults
// in ten lines of a.txt read "a.txt: 2 faults, 10 lines; " and then the check's summary.
inline constexpr TJwwMessage kFaultCount{"{1} faults", "{1} fault", "誤り {1} 件"};
inline constexpr TJwwMessage kLineCount{"{1} lines", "{1} line", "{1} 行"};

// ---- jww-new ------------------------------------------------------------------------------------

inline constexpr TJwwMessage kNewUsage{
    "usage: jww-new NAME\n"
    "makes the folder NAME: a tool's CMakeLists.txt, main.cpp, readme.txt, LICENSE\n"
    "and its test's fixture tests/JWC_TEMP.TXT\n",
    nullptr,
    "使い方: jww-new 名前\n"
    "フォルダー「名前」を作ります: ツールの CMakeLists.txt、main.cpp、readme.txt、LICENSE、\n"
    "テスト用の交換ファイル tests/JWC_TEMP.TXT\n"};
// By this rule "line-2" is a name, "2line" and "my line" are not. Besides naming the folder, the
// name stands unquoted in the commands of kNewMade, where a space would split it.
inline constexpr TJwwMessage kNewBadName{
    "jww-new: {1}: a tool's name is letters, digits, \"-\" and \"_\", from a letter", nullptr,
    "jww-new: {1}: ツールの名前は英字、数字、\"-\"、\"_\" で、英字で始めます"};
// Promises that nothing was written, so the existing folder has to be detected before the first
// file is made.
inline constexpr TJwwMessage kNewThere{
    "jww-new: {1} is there already; nothing written", nullptr,
    "jww-new: {1} はすでにあります。何も書いていません"};
// Makes no such promise as kNewThere: a failure part of the way through can leave some of the
// files behind.
inline constexpr TJwwMessage kNewCannotWrite{
    "jww-new: cannot write into {1}", nullptr,
    "jww-new: {1} に書き込めません"};
// The file list repeats that of kNewUsage and has to change with it. The commands use {1} as a
// path, so a relative name works from the folder in which jww-new was run.
inline constexpr TJwwMessage kNewMade{
    "made {1}: CMakeLists.txt, main.cpp, readme.txt, LICENSE, tests/JWC_TEMP.TXT\n"
    "  cmake -S {1} -B {1}/build && cmake --build {1}/build && ctest --test-dir {1}/build\n"
    "  cmake --build {1}/build --target zip\n",
    nullptr,
    "{1} を作りました: CMakeLists.txt、main.cpp、readme.txt、LICENSE、tests/JWC_TEMP.TXT\n"
    "  cmake -S {1} -B {1}/build && cmake --build {1}/build && ctest --test-dir {1}/build\n"
    "  cmake --build {1}/build --target zip\n"};

// ---- jww-zip --------------------------------------------------------------------------------------

inline constexpr TJwwMessage kZipUsage{"usage: jww-zip ZIP FOLDER [STAMP]\n", nullptr,
                                       "使い方: jww-zip ZIP フォルダー [時刻]\n"};
// STAMP is a plain count of seconds, so 86400 is one day after the start of 1970; a time written
// as a calendar date is refused.
inline constexpr TJwwMessage kZipBadStamp{"jww-zip: the time {1} is no number of seconds since 1970", nullptr,
                                          "jww-zip: 時刻 {1} は 1970 年からの秒数ではありません"};
// The frame for the four reasons below, which carry no program name themselves; the reason is
// rendered first and becomes {1}.
inline constexpr TJwwMessage kZipFailed{"jww-zip: {1}", nullptr, "jww-zip: {1}"};
inline constexpr TJwwMessage kZipNoFolder{"{1} is no folder", nullptr, "{1} はフォルダーではありません"};
inline constexpr TJwwMessage kZipCannotList{"cannot list {1}: {2}", nullptr, "{1} の中身を一覧できません: {2}"};
// The classic ZIP end record counts its entries in 16 bits, and 65535 is the largest number that
// fits; beyond that the Zip64 extension would be needed.
inline constexpr TJwwMessage kZipTooManyFiles{"more than 65535 files", nullptr, "ファイルが 65535 個を超えています"};
// Sizes and offsets in a classic ZIP are 32 bits wide, so they end just below 4294967296 bytes,
// which is 4 GiB.
inline constexpr TJwwMessage kZipTooLarge{"more than 4 GiB", nullptr, "4 GiB を超えています"};
// Brings its own line end, as the usage texts and kNewMade do; most rows have none and leave it to
// whoever prints them.
inline constexpr TJwwMessage kZipMade{"made {1}\n", nullptr, "{1} を作りました\n"};

// ---- jww-ansi -------------------------------------------------------------------------------------

inline constexpr TJwwMessage kAnsiUsage{"usage: jww-ansi IN OUT\n", nullptr, "使い方: jww-ansi 入力 出力\n"};
inline constexpr TJwwMessage kAnsiCannotRead{"jww-ansi: cannot read {1}", nullptr, "jww-ansi: {1} を読めません"};
// One row for two causes, so it names both files: {1} is the input whose text may not fit, for
// instance because it contains Hangul, and {2} the output that may not be writable.
inline constexpr TJwwMessage kAnsiCannotWrite{
    "jww-ansi: {1} holds characters that code page 932 lacks, or {2} cannot be written", nullptr,
    "jww-ansi: {1} にコードページ 932 にない文字があるか、{2} を書けません"};

// ---- jww-preview ----------------------------------------------------------------------------------

inline constexpr TJwwMessage kPreviewUsage{"usage: jww-preview [--timings] [-o OUT.svg] [--after FILE2] [FILE]\n", nullptr,
                                           "使い方: jww-preview [--timings] [-o 出力.svg] [--after ファイル2] [ファイル]\n"};
inline constexpr TJwwMessage kPreviewCannotRead{"jww-preview: cannot read {1}: {2}", nullptr,
                                                "jww-preview: {1} を読めません: {2}"};
inline constexpr TJwwMessage kPreviewCannotCreate{"jww-preview: cannot write {1}: cannot be created", nullptr,
                                                  "jww-preview: {1} を書けません: 作れません"};
// Unlike in the row above, the output had already been created, so an incomplete picture may be
// left at {1}.
inline constexpr TJwwMessage kPreviewWriteFailed{"jww-preview: cannot write {1}: the write failed", nullptr,
                                                 "jww-preview: {1} を書けません: 書き込みに失敗しました"};
// Covers FILE as well as the FILE2 of --after. Opening the output for writing would empty it, so
// an input named by -o would be lost.
inline constexpr TJwwMessage kPreviewInput{"jww-preview: will not overwrite {1}: it is an input", nullptr,
                                           "jww-preview: {1} は入力のファイルなので上書きしません"};

} // namespace messages
} // namespace kit

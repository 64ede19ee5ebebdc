// What the command-file check says of a file, one row per message, each in
// English and Japanese (JwwMessages.h). {1} is the line's key in quotes
// where a message names it.
#pragma once

#include "JwwMessages.h"

namespace jwwgaibu::messages {

// ---- The file as a whole ---------------------------------------------------------

inline constexpr TJwwMessage kEmptyFile{
    "the file is empty (with no commands a tool writes {1})", nullptr,
    "ファイルが空です（コマンドがないとき、ツールは {1} を書きます）"};
// Quit raises this when the key shares its line with another token or stands on a line other than
// the first. {1} is the bare key, without quotes.
inline constexpr TJwwMessage kQuitAlone{
    "{1} stands alone, as the whole file", nullptr,
    "{1} はほかの行と一緒には書かず、それだけでファイル全体とします"};
inline constexpr TJwwMessage kUtf32{
    "UTF-32: a command file is code page 932, or UTF-8 with a byte-order mark", nullptr,
    "UTF-32 です。コマンドファイルはコードページ 932 か、バイト順マーク付きの UTF-8 で書きます"};
inline constexpr TJwwMessage kUtf16{
    "UTF-16: a command file is code page 932, or UTF-8 with a byte-order mark", nullptr,
    "UTF-16 です。コマンドファイルはコードページ 932 か、バイト順マーク付きの UTF-8 で書きます"};
inline constexpr TJwwMessage kCannotBeRead{
    "cannot be read: {1}", nullptr,
    "読めません: {1}"};

// ---- Bytes and line ends -----------------------------------------------------------

inline constexpr TJwwMessage kNoCp932Characters{
    "bytes that are no character of code page 932 at column {1}", nullptr,
    "{1} 桁目に、コードページ 932 の文字ではないバイト列があります"};
// The only argument of this row and the one before it is the column, so nothing in the text tells
// one byte from several; hence two rows.
inline constexpr TJwwMessage kNoCp932Character{
    "a byte that is no character of code page 932 at column {1}", nullptr,
    "{1} 桁目に、コードページ 932 の文字ではないバイトがあります"};
inline constexpr TJwwMessage kNotUtf8{
    "bytes that are not UTF-8", nullptr,
    "UTF-8 ではないバイト列があります"};
inline constexpr TJwwMessage kLastLineOpen{
    "the last line has no CR LF after it", nullptr,
    "最後の行のあとに CR LF がありません"};
inline constexpr TJwwMessage kLfAlone{
    "the line ends in LF alone, not CR LF (the host's file and every command end with CR LF)", nullptr,
    "行末が CR LF ではなく LF だけです（ホストのファイルもコマンドも、行末はすべて CR LF です）"};
inline constexpr TJwwMessage kCrAlone{
    "the line ends in CR alone, not CR LF (the host's file and every command end with CR LF)", nullptr,
    "行末が CR LF ではなく CR だけです（ホストのファイルもコマンドも、行末はすべて CR LF です）"};
inline constexpr TJwwMessage kLongLine{
    "a line of {1} bytes, longer than any command: only its first {2} are checked", nullptr,
    "{1} バイトの行で、どのコマンドよりも長い行です。先頭の {2} バイトだけを調べます"};

// ---- Any line --------------------------------------------------------------------------

inline constexpr TJwwMessage kBlankText{
    "the text of the header at line {1} is blank", nullptr,
    "{1} 行目の文字の見出しに続く文字列が空白だけです"};
// Only for a line where a command, or a part of a dimension, is awaited. An empty line in the
// place of a text gets kBlankText instead, because Line tests for an awaited text first.
inline constexpr TJwwMessage kEmptyLine{
    "an empty line (the host skips it)", nullptr,
    "空の行です（ホストは読み飛ばします）"};
// {1} is the character in its escaped form and {2} its column, counted from 1 in UTF-16 units, so
// a full-width character takes one column. A tab is not reported, and a line gets this message
// once at most, for its first such character.
inline constexpr TJwwMessage kControlCharacter{
    "a control character {1} at column {2} (the host drops it)", nullptr,
    "{2} 桁目に制御文字 {1} があります（ホストは取り除きます）"};
inline constexpr TJwwMessage kOnlyBlanks{
    "a line of nothing but blanks", nullptr,
    "空白だけの行です"};
// For keys whose value is joined to them in the first token. The blank shows up as a second, empty
// token, and OneValue tells that case from a real second value, which gets kNoValueAfter.
inline constexpr TJwwMessage kTrailingBlank{
    "{1}: a trailing blank (the host then counts one more token)", nullptr,
    "{1}: 末尾に空白があります（ホストは語を 1 つ多く数えます）"};
inline constexpr TJwwMessage kNoValueAfter{
    "{1} takes no value after it", nullptr,
    "{1} のあとには値を書きません"};
// For keys that stand without a value at all. Mark passes the first token in quotes as {1}, while
// Zusun passes the bare key.
inline constexpr TJwwMessage kNoValue{
    "{1} takes no value", nullptr,
    "{1} は値をとりません"};
inline constexpr TJwwMessage kBlankAfterNumbers{
    "{1}: a blank after the last number (the host then counts one more token)", nullptr,
    "{1}: 最後の数値のあとに空白があります（ホストは語を 1 つ多く数えます）"};
// {2} is itself a message, one of the shape names further down, filled in with its own arguments
// before it is put here. {3} and {4} leave the key out: an area with three numbers gives "takes 4
// numbers, not 3".
inline constexpr TJwwMessage kNumberCount{
    "{1}: {2} takes {3} numbers, not {4}", nullptr,
    "{1}: {2}の数値は {3} 個です（{4} 個ではありません）"};
// Reals stops at the first token that fails, so a line with several bad numbers gets this message
// once.
inline constexpr TJwwMessage kNotANumber{
    "{1}: \"{2}\" is not a number (the host reads it as 0)", nullptr,
    "{1}: \"{2}\" は数値ではありません（ホストは 0 と読みます）"};
// Placeholders go by number, not by place, so the Japanese can name the line {2} before the key
// {1}. A change to the arguments in BreakPolyline has to fit both texts.
inline constexpr TJwwMessage kPolylineBroken{
    "{1} inside the polyline begun at line {2}: the host ends the polyline here, before its {3}", nullptr,
    "{2} 行目で始まった連続線の中に {1} があります。ホストは連続線を {3} の前のここで終えます"};
// {1} comes in quotes from both rules that raise this: HostRecord quotes the whole first token,
// HostRecordKey only the key, leaving out what is joined to it.
inline constexpr TJwwMessage kNotACommandRecord{
    "{1} is a record of the host's file, not a command", nullptr,
    "{1} はホストのファイルのレコードで、コマンドではありません"};
inline constexpr TJwwMessage kNoCommand{
    "{1} is no command", nullptr,
    "{1} というコマンドはありません"};

// ---- Shapes -----------------------------------------------------------------------------

inline constexpr TJwwMessage kSegmentBlank{
    "a blank after the line's last number (the host then reads no line)", nullptr,
    "線の最後の数値のあとに空白があります（ホストは線として読みません）"};
// A line has no key, its first token being a number already, so neither this row nor the one
// before it names one, and both counts are of all the tokens.
inline constexpr TJwwMessage kSegmentCount{
    "a line takes {1} numbers, not {2}", nullptr,
    "線の数値は {1} 個です（{2} 個ではありません）"};
inline constexpr TJwwMessage kStandsAlone{
    "{1} stands alone on its line", nullptr,
    "{1} は 1 行にそれだけで書きます"};
// Held back when the polyline was already reported as broken: its end key then still follows in
// the file, and one mistake would otherwise give two faults.
inline constexpr TJwwMessage kNoPolylineToEnd{
    "{1} with no polyline to end", nullptr,
    "{1} がありますが、終える連続線がありません"};
// Raised when the header has a double quote but its last token is not empty, which is how a text
// written behind the quote on the same line looks.
inline constexpr TJwwMessage kTextOnItsLine{
    "{1}: the text goes on a line of its own after the quote", nullptr,
    "{1}: 文字列はダブルクォートのあとの次の行に書きます"};
inline constexpr TJwwMessage kTextHeader{
    "{1}: a text header is the key, {2} numbers, a blank and a double quote", nullptr,
    "{1}: 文字の見出しは、キー、{2} 個の数値、空白、ダブルクォートです"};
// Reported at the line where the dimension began, not at the line that failed to fit, and raised
// from Line as well as from End when the file stops too early.
inline constexpr TJwwMessage kDimensionNoLine{
    "{1} is not followed by the dimension's line", nullptr,
    "{1} のあとに寸法の線がありません"};
inline constexpr TJwwMessage kDimensionNoText{
    "the dimension begun here has no {1} text after its line", nullptr,
    "ここで始まった寸法の線のあとに {1} の文字がありません"};
// Raised by End alone. While the file goes on, whatever line follows the header is taken as the
// text, so the text can be missing only at the end.
inline constexpr TJwwMessage kTextNoLine{
    "the text header has no text line after it", nullptr,
    "文字の見出しのあとに文字列の行がありません"};
// Raised by End alone, at the polyline's first line. A polyline cut off by another command has had
// kPolylineBroken and is no longer open by then.
inline constexpr TJwwMessage kPolylineOpen{
    "the polyline begun here has no {1} at its end", nullptr,
    "ここで始まった連続線の終わりに {1} がありません"};
inline constexpr TJwwMessage kMarkCodeNotInteger{
    "{1}: the mark code \"{2}\" is not an integer", nullptr,
    "{1}: 点マークの番号 \"{2}\" は整数ではありません"};
// The bounds are written out in the text while the test is ValidMarkCode, so a change to one needs
// the same change in the other, in both languages.
inline constexpr TJwwMessage kMarkCodeRange{
    "{1}: mark code {2} outside -7..11", nullptr,
    "{1}: 点マークの番号 {2} が -7..11 の外です"};
// {2} counts the numbers without the code, but {3} counts whatever follows the key, the code
// included. That is why the text says "numbers and a code" first and "values" after.
inline constexpr TJwwMessage kRoundSolidCount{
    "{1}: a round solid takes {2} numbers and a code, not {3} values", nullptr,
    "{1}: 円のソリッドは {2} 個の数値と番号をとります（{3} 個の値ではありません）"};
inline constexpr TJwwMessage kCodeNotInteger{
    "{1}: the code \"{2}\" is not an integer", nullptr,
    "{1}: 番号 \"{2}\" は整数ではありません"};
inline constexpr TJwwMessage kSolidCCode{
    "{1}: code {2} is none of 100, 5, 0, -1", nullptr,
    "{1}: 番号 {2} は 100、5、0、-1 のどれでもありません"};
inline constexpr TJwwMessage kSolidECode{
    "{1}: code {2} is neither 100 nor 0", nullptr,
    "{1}: 番号 {2} は 100 でも 0 でもありません"};

// What a shape is called where kNumberCount names it ({2}).
inline constexpr TJwwMessage kTheArea{"the area", nullptr, "範囲"};
inline constexpr TJwwMessage kAnArc{"an arc", nullptr, "円弧"};
// Circles and arcs share a key, and a count that is not the arc's is judged as a circle's. {1}
// gives the arc's count, so that whoever meant an arc sees the right figure too.
inline constexpr TJwwMessage kACircle{"a circle (an arc: {1})", nullptr, "円（円弧は {1} 個）"};
inline constexpr TJwwMessage kAPoint{"a point (a mark: {1} and a code)", nullptr, "点（点マークは {1} 個と番号）"};
inline constexpr TJwwMessage kASolid{"a solid", nullptr, "ソリッド"};
// The three counts that the solid's key allows. kNumberCount itself can state only one expected
// count, the one of kSolid2, so the other two are told here.
inline constexpr TJwwMessage kASolidCorners{"a solid ({1}, {2} or {3})", nullptr, "ソリッド（{1}、{2} または {3} 個）"};
inline constexpr TJwwMessage kARing{"a round solid with an inner radius", nullptr, "内径のある円のソリッド"};

// ---- Attributes -------------------------------------------------------------------------

inline constexpr TJwwMessage kFontQuote{
    "a font name with blanks needs the quote: {1} and the name", nullptr,
    "空白を含む書体名にはダブルクォートが要ります: {1} と書体名"};
// Both cases of the letters pass IsHexDigit. Two digits such as "1F" are a fault, because the host
// would take the first and drop the rest without a word.
inline constexpr TJwwMessage kGroupDigit{
    "{1}: the layer group is one hexadecimal digit 0..F (the host reads only the first)", nullptr,
    "{1}: レイヤグループは 16 進数 1 桁 0..F です（ホストは最初の 1 桁だけを読みます）"};
inline constexpr TJwwMessage kLayerDigit{
    "{1}: the layer is one hexadecimal digit 0..F (the host reads only the first)", nullptr,
    "{1}: レイヤは 16 進数 1 桁 0..F です（ホストは最初の 1 桁だけを読みます）"};
inline constexpr TJwwMessage kNotAnInteger{
    "{1}: \"{2}\" after {3} is not an integer", nullptr,
    "{1}: {3} のあとの \"{2}\" は整数ではありません"};
inline constexpr TJwwMessage kWidthRange{
    "{1}: width {2} outside 0..30000", nullptr,
    "{1}: 線幅 {2} が 0..30000 の外です"};
inline constexpr TJwwMessage kSolidColourNotInteger{
    "{1}: the solid colour \"{2}\" is not an integer", nullptr,
    "{1}: ソリッドの色 \"{2}\" は整数ではありません"};
// 16777215 is 0xFFFFFF, the largest value of 24 bits. The bounds stand in the text only; the test
// is ValidRgb.
inline constexpr TJwwMessage kSolidColourRange{
    "{1}: solid colour {2} outside 0..16777215", nullptr,
    "{1}: ソリッドの色 {2} が 0..16777215 の外です"};
inline constexpr TJwwMessage kOnlySolidColourValue{
    "{1}: only colour {2} carries a value", nullptr,
    "{1}: 値をとるのは線色 {2} だけです"};
inline constexpr TJwwMessage kTextKindRange{
    "{1}: the text kind is 0..10", nullptr,
    "{1}: 文字種は 0..10 です"};
// Kind 0 has to bring the four values itself, so its line has five tokens with the key. The kinds
// 1..10 take none and go through OneValue.
inline constexpr TJwwMessage kFreeTextKind{
    "{1}: the free kind 0 takes width, height, spacing and colour", nullptr,
    "{1}: 任意サイズの文字種 0 は、幅、高さ、間隔、色をとります"};
inline constexpr TJwwMessage kTextColourNotInteger{
    "{1}: the colour \"{2}\" is not an integer", nullptr,
    "{1}: 色 \"{2}\" は整数ではありません"};
inline constexpr TJwwMessage kTextCodeDigit{
    "{1}: the text code is one digit 0..8 (the host reads only the first)", nullptr,
    "{1}: 文字の基点は 1 桁の 0..8 です（ホストは最初の 1 桁だけを読みます）"};

// ---- The summary ------------------------------------------------------------------------

inline constexpr TJwwMessage kAccepted{"{1}: accepted, nothing to draw", nullptr, "{1}: 受け付けられ、作図するものはありません"};
// The whole summary: commands, the kinds, the attribute lines, the shapes.
inline constexpr TJwwMessage kSummaryKindsAttributes{"{1}: {2}; {3}; {4}", nullptr, "{1}（{2}）、{3}、{4}"};
// The rows for a shorter summary number their arguments afresh: the shapes are {3} here and in the
// next row, {2} in the bare one and {4} in the full one. Whoever picks a row must pass the
// arguments to suit it.
inline constexpr TJwwMessage kSummaryKinds{"{1}: {2}; {3}", nullptr, "{1}（{2}）、{3}"};
inline constexpr TJwwMessage kSummaryAttributes{"{1}; {2}; {3}", nullptr, "{1}、{2}、{3}"};
inline constexpr TJwwMessage kSummaryBare{"{1}; {2}", nullptr, "{1}、{2}"};
// The first text is the plural, the second the singular, and the third the Japanese, which has one
// form for both. Rows with nullptr in the second place have a single English form.
inline constexpr TJwwMessage kCommands{"{1} commands", "{1} command", "コマンド {1}"};
inline constexpr TJwwMessage kShapes{"{1} shapes", "{1} shape", "図形 {1}"};
inline constexpr TJwwMessage kKindSeparator{", ", nullptr, "、"};
inline constexpr TJwwMessage kAttributeLines{"{1} {2} ({3})", nullptr, "{2} {1}（{3}）"};
// {4} is the number of lines beyond those quoted in {3}. As in the other counted rows, English
// puts the count before the name and Japanese puts it after.
inline constexpr TJwwMessage kAttributeLinesMore{"{1} {2} ({3} and {4} more)", nullptr, "{2} {1}（{3} ほか {4}）"};
// Fits a count that has reached kJwwDistinctAttributesCounted: Attribute stops counting there, so
// the total is then only a lower bound.
inline constexpr TJwwMessage kAttributeLinesAtLeast{"{1} {2} ({3} and at least {4} more)", nullptr,
                                                   "{2} {1}（{3} ほか {4} 以上）"};
// One kind's count in the list: the count, then the kind's name.
inline constexpr TJwwMessage kKindCount{"{1} {2}", nullptr, "{2} {1}"};

// The kinds' names by TJwwCommandKind: singular, plural, Japanese.
inline constexpr TJwwMessage kKindNames[] = {
    {"lines", "line", "線"},
    {"polylines", "polyline", "連続線"},
    {"circles", "circle", "円"},
    {"arcs", "arc", "円弧"},
    {"texts", "text", "文字"},
    {"dimensions", "dimension", "寸法"},
    {"points", "point", "点"},
    {"marks", "mark", "点マーク"},
    {"solids", "solid", "ソリッド"},
    {"round solids", "round solid", "円のソリッド"},
    {"attribute lines", "attribute line", "属性行"},
    {"comments", "comment", "コメント"},
    {"frame lines", "frame line", "枠の行"},
};

} // namespace jwwgaibu::messages

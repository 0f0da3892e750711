#pragma once
// File names are bytes. Qt turns them into text with the locale's codec, and its UTF-8 codec turns
// every byte that is no UTF-8 into one replacement character: a name from an old memory card or
// another system (Latin-1, Shift JIS, ...) then names no file at all. The codec installed here reads
// UTF-8 as Qt does and keeps each other byte as a character of its own (a lone low surrogate,
// U+DC80 to U+DCFF), which it writes back as the same byte, so that every name goes from the
// command line, a folder listing or a dialog to the file and back unchanged.

namespace ZYX_zox2 {

// Makes the codec the locale's when the locale's is UTF-8 (any other 8-bit codec already keeps
// every byte); called once, first thing in main, before any name is turned into text.
void keepFileNamesOfAnyBytes();

} // namespace ZYX_zox2

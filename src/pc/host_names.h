// File names between the two sides of the DOS layer: the programs type and
// show names in code page 437, the host keeps them in UTF-8.
//
//   host_name_from_dos("\x81ber.rel")   // "über.rel"
//   dos_name_from_host("日本.rel")      // "\xFE\xFE.rel", shown as "■■.rel"
#pragma once

#include <string>
#include <string_view>

namespace pc {

// The mark a DOS name shows for a host character that it cannot hold: one
// with no code page 437 form, a control character, or one that a DOS name
// would read as a separator or a wildcard (\ : * ?). A name with marks is
// still found again by its DOS form (dos_host_path).
inline constexpr char DOS_NAME_MARK = '\xFE';  // ■

// Each code from 0x80 up becomes its UTF-8 character; the others stay.
std::string host_name_from_dos(std::string_view dos_name);
// Each character becomes its code page 437 code, or DOS_NAME_MARK; so do the
// bytes of a name that is not well-formed UTF-8, one mark each.
std::string dos_name_from_host(std::string_view host_name);
// The small letter of a code page 437 capital (ASCII and accented), or the
// code itself: names compare ignoring case through it.
char dos_small_letter(char code);
// True when the DOS form of host_name is dos_name, letters compared ignoring
// case (the accented ones of code page 437 too).
bool dos_name_matches(std::string_view host_name, std::string_view dos_name);

}  // namespace pc

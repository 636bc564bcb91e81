// DOS file names on this file system: separators, drive letters, names
// matched ignoring case, DOS wildcards and the directory search. Names are
// code page 437 on this side and UTF-8 on the host's (host_names.h).
#include "pc/dos.h"

#include "pc/host_names.h"
#include "pc/machine.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace pc {

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

char lower(char c) { return dos_small_letter(c); }

// "C:\x" -> "\x": there are no drives here, every path is on the one tree.
std::string_view without_drive(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        path.remove_prefix(2);
    return path;
}

// The host name of one DOS path component in dir: as it stands when it
// exists so (a host name handed through), else its UTF-8 form when that
// exists, else the one entry whose DOS form equals it ignoring case, else
// the UTF-8 form (a new file).
std::string host_component(const std::string& dir, const std::string& dos_name) {
    const std::string host_name = host_name_from_dos(dos_name);
    if (exists(dir + dos_name)) return dos_name;
    if (exists(dir + host_name)) return host_name;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return host_name;
    std::string found;
    int matches = 0;
    while (const dirent* e = readdir(d)) {
        if (dos_name_matches(e->d_name, dos_name)) {
            found = e->d_name;
            ++matches;
        }
    }
    closedir(d);
    return matches == 1 ? found : host_name;
}

// Glob of one name part: '*' any run, '?' one character, or none at the
// end of the part (as DOS lets "A??" find "A").
bool match_part(std::string_view pattern, std::string_view text) {
    size_t p = 0;
    size_t t = 0;
    size_t star = std::string_view::npos;  // the last '*' seen, for backtracking
    size_t star_text = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_text = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(text[t]))) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++star_text;
        } else {
            return false;
        }
    }
    return std::all_of(pattern.begin() + static_cast<std::ptrdiff_t>(p), pattern.end(),
                       [](char c) { return c == '?' || c == '*'; });
}

std::pair<std::string_view, std::string_view> split_extension(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, std::string_view{}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

bool less_ignoring_case(const std::string& a, const std::string& b) {
    const int c = strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
}

}  // namespace

std::string dos_host_path(std::string_view dos_path) {
    const Dos& dos = machine().dos;
    if (!dos.chosen_dos_path.empty() && dos_path == dos.chosen_dos_path) return dos.chosen_host_path;
    std::string path(without_drive(dos_path));
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || exists(path)) return path;

    std::string result;
    size_t start = 0;
    if (path[0] == '/') {
        result = "/";
        start = 1;
    }
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string component = path.substr(start, slash - start);
        if (!component.empty() && component != "." && component != "..") {
            // result is the directory so far, ending in '/' unless empty.
            result += host_component(result, component);
        } else {
            result += component;
        }
        if (slash < path.size()) result += '/';
        start = slash + 1;
    }
    return result;
}

std::FILE* dos_open(std::string_view dos_path, const char* mode) {
    return std::fopen(dos_host_path(dos_path).c_str(), mode);
}

bool dos_wildcard_match(std::string_view pattern, std::string_view name) {
    // Without a dot the pattern covers the whole name, so "*" finds every
    // file and "README" only the file of that name.
    if (pattern.find('.') == std::string_view::npos) return match_part(pattern, name);
    const auto [pattern_name, pattern_ext] = split_extension(pattern);
    const auto [name_name, name_ext] = split_extension(name);
    return match_part(pattern_name, name_name) && match_part(pattern_ext, name_ext);
}

std::vector<DosListedFile> dos_list_files(std::string_view dos_pattern) {
    std::string pattern(without_drive(dos_pattern));
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    const size_t slash = pattern.rfind('/');
    std::string dir = slash == std::string::npos ? std::string{} : pattern.substr(0, slash + 1);
    const std::string name_pattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::vector<DosListedFile> files;
    if (name_pattern.empty()) return files;
    host_files_wanted(machine());
    if (!dir.empty()) {
        dir = dos_host_path(dir);
        if (dir.back() != '/') dir += '/';
    }

    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return files;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;  // hidden files, "." and ".."
        std::string dos_name = dos_name_from_host(name);
        if (!dos_wildcard_match(name_pattern, dos_name)) continue;
        if (is_regular_file(dir + name)) files.push_back(DosListedFile{std::move(dos_name), dir + name});
    }
    closedir(d);
    // readdir's order is the file system's whim; sorted names keep listings
    // the same from run to run (names listed alike by their host names).
    std::sort(files.begin(), files.end(), [](const DosListedFile& a, const DosListedFile& b) {
        if (a.dos_name != b.dos_name) return less_ignoring_case(a.dos_name, b.dos_name);
        return a.host_path < b.host_path;
    });
    return files;
}

std::vector<std::string> dos_find_files(std::string_view dos_pattern) {
    std::vector<std::string> names;
    for (DosListedFile& file : dos_list_files(dos_pattern)) names.push_back(std::move(file.dos_name));
    return names;
}

void dos_choose_listed_file(std::string_view dos_path, const std::string& host_path) {
    Dos& dos = machine().dos;
    dos.chosen_dos_path = std::string(dos_path);
    dos.chosen_host_path = host_path;
}

void dos_forget_listed_file() {
    Dos& dos = machine().dos;
    dos.chosen_dos_path.clear();
    dos.chosen_host_path.clear();
}

}  // namespace pc

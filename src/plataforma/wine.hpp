#pragma once
// Wine prefixes: where a Linux user's Windows programs (MetaTrader, cTrader) keep their Windows
// folders. A prefix is a folder holding drive_c and system.reg; inside it drive_c/users/<name>
// is a Windows user's profile and dosdevices/<letter>: links each drive to a folder.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "plataforma/ambiente.hpp"

namespace vuro {

bool eh_prefixo_wine(const std::filesystem::path& pasta);

// The user's prefixes, each once and by its real path, in this order: WINEPREFIX, ~/.wine,
// ~/.mt5, then every folder directly under the home folder or one level below it that is a
// prefix, in enumeration order, then those the Wine front-ends keep in their own folders
// (Bottles, also as a Flatpak; PlayOnLinux; winetricks; Heroic; Steam's Proton).
std::vector<std::filesystem::path> prefixos_wine();

// The home folder by its real path, below which a prefix may lie at any depth: the
// whole-computer search walks it whole. Nothing on Windows, which has no prefixes.
std::optional<std::filesystem::path> casa_dos_prefixos();

// A Windows drive path ("C:\Program Files\x", '/' also taken) as a path of this computer,
// through the prefix's dosdevices (drive C: falls back to drive_c). Nothing when the text is no
// drive path, the prefix does not map its drive, or a ".." would leave the drive it names.
std::optional<std::filesystem::path> caminho_no_prefixo(const std::filesystem::path& prefixo,
                                                        std::string_view texto_windows);

// A Windows folder inside one prefix: one per user of the prefix (drive_c/users/<name>, the
// shared Public profile left out) for the user's folders, one for the program folders. Only
// folders that exist.
std::vector<std::filesystem::path> pastas_do_prefixo(const std::filesystem::path& prefixo,
                                                     Pasta pasta);
// The same inside every prefix, in prefix order.
std::vector<std::filesystem::path> pastas_nos_prefixos(Pasta pasta);

// The drives C: to H: of one prefix, through dosdevices, that are folders, in letter order.
std::vector<std::filesystem::path> unidades_do_prefixo(const std::filesystem::path& prefixo);
// The same of every prefix, in prefix order.
std::vector<std::filesystem::path> unidades_nos_prefixos();

}  // namespace vuro

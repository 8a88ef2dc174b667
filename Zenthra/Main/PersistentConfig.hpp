#ifndef ZN_MAIN_PERSISTENT_CONFIG_HPP
#define ZN_MAIN_PERSISTENT_CONFIG_HPP

#include <string>

// Rewrites a persistent configuration file of "name = value" lines (it only ever grows, as every
// exit appends the persistent variables) so that each name is listed once, with its last value,
// in ascending byte order of the names, followed by one empty line. A file that is missing, empty
// or holds only comments, and one that cannot be read as such lines, is warned about on the
// console and left unchanged. The new text is written to a file of its own in the same directory
// that then replaces the old one at once, so no failure part-way can lose a setting.
void CleanupPersistentConfig(const std::string& FileName);

#endif

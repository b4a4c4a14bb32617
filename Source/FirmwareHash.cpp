/*
 * Checks a hash text against a fixed list of known firmware hashes by exact, case-sensitive
 * comparison.
 */
#include "FirmwareHash.h"

bool isKnownFirmwareHash(const QString &hash)
{
    static const char *const known[] = {
        "32f6ed224e9ef8cb156740e609a619c7",
        "59f5a2a4666921a8634399ba4ef1d89c",
        "d0662c0bfe8129a6905dfa85a014792f",
    };
    for (const char *k : known)
        if (hash == QLatin1String(k)) return true;
    return false;
}

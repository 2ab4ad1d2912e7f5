/*
 * Builds a new profile from the member initialisers and numbers the slot names from 0, so the
 * first is "Player_0".
 */
#include "ProFileRecords.h"

namespace horde {

structProFileData DefaultProFileData() {
    structProFileData p;
    for (size_t s = 0; s < p.strPlayerData.size(); ++s)
        p.strPlayerData[s].sPlayerName = "Player_" + std::to_string(s);
    return p;
}

}  // namespace horde

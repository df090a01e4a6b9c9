// The stage base file as the stage menu loads it: the input is the working
// copy of "stage_1_1_1.csv" in the writable directory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/battle/stage/BaseAttributes.h"
#include "game/core/stores/TdFileUtil.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char kStageFile[] = "stage_1_1_1.csv";
    static const std::string path = TdFileUtil::localPath(kStageFile);
    if (!fuzzsupport::writeFile(path, data, size)) return 0;
    BaseAttributes* attributes = BaseAttributes::sharedBaseAttributes();
    attributes->getGameBaseData(kStageFile);
    BaseAttributes::closedBaseAttributes();
    fuzzsupport::endOfInput();
    return 0;
}

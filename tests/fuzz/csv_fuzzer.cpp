// Comma-separated files through CSVManager: the input is the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/stores/CSVManager.h"
#include "game/core/stores/CSVParse.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input, by which time libFuzzer has run the initializer and the folder
    // exists.
    static const std::string path = fuzzsupport::tempDir() + "input.csv";
    if (!fuzzsupport::writeFile(path, data, size)) return 0;
    std::unique_ptr<CSVParse> csv = CSVManager::getInstance()->openCSV(path);
    if (csv) {
        const int rows = csv->getRows();
        const int cols = csv->getCols();
        // Row and column -1 and the ones just past the end are asked for too; 64 caps the time
        // spent on large files.
        for (int row = -1; row <= rows && row < 64; ++row) {
            for (int col = -1; col <= cols && col < 64; ++col) csv->getData(row, col);
        }
        // The searched text is what the parser returned itself. With no rows, the second search
        // gets row -1.
        const std::string& probe = csv->getData(0, 0);
        csv->findColsData(0, probe);
        csv->findRowData(rows - 1, probe);
        // Another separator, as a second reader would use it.
        CSVParse other(";;");
        // Built with an explicit size, so zero bytes in the input do not cut the text short.
        other.split(std::string(reinterpret_cast<const char*>(data), size));
    }
    fuzzsupport::endOfInput();
    return 0;
}

/*
 * Walks the records of a word file and judges them. scanWordFile opens the file and hands each
 * parsed record to a visitor; checkWordFile supplies a visitor that stops at the first record
 * recordFault objects to, then uses the totals left in the RecordWalk to judge the end of the
 * file.
 */
#include "word_file_scan.h"

#include <cstring>

#include "core/codepage.h"
#include "core/regular_file.h"

namespace quillow {

std::optional<std::string> scanWordFile(const std::filesystem::path& path,
                                        const std::function<bool(std::uint64_t, const WordRecord&)>& visit,
                                        RecordWalk& scan)
{
    // Reset first, so a file that cannot be opened leaves no totals from an earlier scan.
    scan = {};
    RegularFile file(path);
    if (!file.isOpen())
        return file.error();
    scan = walkRecords(file, [&](std::uint64_t k, const char* bytes) { return visit(k, parseRecord(bytes)); });
    if (scan.readError != 0)
        return std::strerror(scan.readError);
    return std::nullopt;
}

std::optional<std::string> recordFault(std::uint64_t k, const WordRecord& record)
{
    // Tested before the number is compared, since the cast to 16 bits below keeps the value of k
    // only up to 32,767.
    if (k > static_cast<std::uint64_t>(kMaxWordNumber))
        return "more than 32,767 records: word numbers stop at 32,767";
    if (record.WordNumber != static_cast<std::int16_t>(k))
        return "numbered " + std::to_string(record.WordNumber) + ", expected " + std::to_string(k);

    // The word ends before the first byte that unscrambles below 32, so
    // only an empty word or a later control character (127 and the C1
    // controls) can be wrong here.
    const std::string word = extractWord(record);
    if (word.empty()) {
        // extractWord gave nothing back, so the raw text is unscrambled in a copy to name the code
        // that ended the word.
        std::string text(record.WordText.begin(), record.WordText.end());
        ScrambleText(text, ScrambleKey);
        return "the word is empty: its first character unscrambles to code " +
               std::to_string(static_cast<unsigned char>(text[0])) + ", a control character";
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (isControl1252(c))
            return "character " + std::to_string(i + 1) + " unscrambles to code " + std::to_string(c) +
                   ", a control character";
    }
    return std::nullopt;
}

WordFileCheck checkWordFile(const std::filesystem::path& path)
{
    WordFileCheck check;
    RecordWalk scan;
    const auto visit = [&](std::uint64_t k, const WordRecord& record) {
        if (auto reason = recordFault(k, record)) {
            // Record 3 starts at byte 2 * 17 = 34. Returning false ends the walk, so the first
            // fault is the one kept.
            check.fault = WordFileFault{k, (k - 1) * kRecordLength, std::move(*reason)};
            return false;
        }
        return true;
    };
    check.error = scanWordFile(path, visit, scan);
    // After an early stop the totals do not describe the whole file, so the tests below must not
    // run.
    if (check.error || check.fault)
        return check;
    const std::uint64_t end = scan.records * kRecordLength;
    // A file of 40 bytes has 2 records and 6 bytes over, reported as record 3 at byte 34. The
    // fragment is tested first, so a file of 5 bytes counts as a fragment, not as empty.
    if (scan.fragment != 0)
        check.fault = WordFileFault{scan.records + 1, end,
                                    "trailing fragment of " + std::to_string(scan.fragment) +
                                        (scan.fragment == 1 ? " byte" : " bytes") + ": records are 17 bytes long"};
    else if (scan.records == 0)
        check.fault = WordFileFault{1, 0, "no record: the file is empty"};
    else
        check.words = scan.records;
    return check;
}

}  // namespace quillow

#pragma once
// Status of a framework call: a code and a message. Code 0 means nothing was reported.
//
// Image status codes (ImageStatusCode):
//   0 kImageStatusNone            nothing known / success
//   1 kImageStatusFileNotFound    the file does not exist
//   2 kImageStatusCannotRead      the file cannot be opened or read
//   3 kImageStatusUnknownFormat   the content is no format the framework knows
//   4 kImageStatusUnsupported     a known format the framework does not decode (RAW files, odd TIFF layouts)
//   5 kImageStatusCorrupt         broken or truncated data, bad markers
//   6 kImageStatusTooLarge        dimensions of 0 or beyond the limits (1048576 per side / 200000000 pixels)
//   7 kImageStatusOutOfMemory     memory for the pixels could not be had
//   8 kImageStatusCannotWrite     the output file could not be written (the target was left untouched)
//   9 kImageStatusInvalidArgument a null or inconsistent argument
//  10 kImageStatusMetadataError   EXIF/XMP/ICC data could not be read or written
//  11 kImageStatusCancelled       a Progress object asked to stop

#include <string>

namespace Zyx {

enum ImageStatusCode {
    kImageStatusNone = 0,
    kImageStatusFileNotFound = 1,
    kImageStatusCannotRead = 2,
    kImageStatusUnknownFormat = 3,
    kImageStatusUnsupported = 4,
    kImageStatusCorrupt = 5,
    kImageStatusTooLarge = 6,
    kImageStatusOutOfMemory = 7,
    kImageStatusCannotWrite = 8,
    kImageStatusInvalidArgument = 9,
    kImageStatusMetadataError = 10,
    kImageStatusCancelled = 11
};

template <typename Code>
class StatusTemplate {
public:
    StatusTemplate() = default;
    StatusTemplate(Code code, const std::string& message) : m_code(code), m_message(message) {}

    Code GetCode() const { return m_code; }
    const std::string& GetMessage() const { return m_message; }
    bool IsOk() const { return static_cast<int>(m_code) == 0; }

    void Set(Code code, const std::string& message, int systemError = 0)
    {
        m_code = code;
        m_message = message;
        m_systemError = systemError;
    }
    void Clear()
    {
        m_code = Code();
        m_message.clear();
        m_systemError = 0;
    }
    // The system's error number (errno) behind the status, 0 when there was none. A save refused because
    // the file itself is write-protected gives EPERM.
    int GetSystemError() const { return m_systemError; }

private:
    Code m_code = Code();
    std::string m_message;
    int m_systemError = 0;
};

typedef StatusTemplate<ImageStatusCode> ImageStatus;

} // namespace Zyx

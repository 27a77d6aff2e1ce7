// TempFolder: a fresh folder under the system's temporary folder for one test,
// removed with everything in it when the test ends.
#pragma once

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + relative.
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }
    // Writes a file, creating its folders.
    void Write(const std::string& relative, const std::string& bytes) const;
    static std::string ReadFile(const std::string& path);

private:
    std::string m_path;
};

// CMediaResource: a media file of the survey (image, sound, ...), or, of type
// 5, a KEL package with its folder below the resource root.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"
#include "survey/CObjet.h"

class CMarkup;
class CQuestionnaire;

class CMediaResource : public CObjet {
    KET_DECLARE_CREATABLE(CMediaResource)
public:
    static constexpr int16_t kPackageType = 5;

    CMediaResource() = default;
    CMediaResource(const CMediaResource&) = delete;
    CMediaResource& operator=(const CMediaResource&) = delete;
    ~CMediaResource() override;

    // The next Resource child of the main element read into a new resource
    // that the questionnaire adds; false when there is none.
    static bool LoadFromXml(CMarkup& xml, CQuestionnaire& questionnaire);
    // The same reading without a questionnaire: null when there is no next
    // Resource child; the caller owns the result.
    static CMediaResource* ReadNextFromXml(CMarkup& xml);

    bool IsPackage() const { return Type == kPackageType; }
    // "File:\\\" and the path (a package's base path), backslashes made slashes.
    CString GetUrl() const;
    // Path with backslashes made slashes.
    CString GetSlashPath() const;
    // The same by index into a resource list; "" for an index outside it or a
    // null entry.
    static CString UrlAt(const std::vector<CObjet*>& resources, int index);
    static CString PathAt(const std::vector<CObjet*>& resources, int index);

    // Frees the package held before (the package layer's class).
    void SetPackage(CObjet* package);

    int32_t ID = -1;
    CString Name;
    int16_t Type = 0;
    CString Path;
    CString InControl;
    CString Params;
    CString Mime;
    LCID LanguageID = 0;
    int32_t Code = 0;
    std::vector<uint8_t> Data; // nothing in the system fills it
    int32_t Checksum = 0;
    bool Excluded = false;
    CString BasePath;
    CObjet* Package = nullptr; // owned; set through SetPackage
};

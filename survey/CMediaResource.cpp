// CMediaResource: its XML reader, its paths and its owned package.
#include "survey/CMediaResource.h"

#include <memory>

#include "survey/CMarkup.h"
#include "survey/CQuestionnaire.h"
#include "survey/XmlReading.h"

// Builds media resources from Resource elements, hands out their paths and URLs, and owns an
// optional package. LoadFromXml wraps ReadNextFromXml and passes the result on to a questionnaire.
// The index lookups go through At, which turns a bad index or entry into null, and the callers
// turn that null into empty text.
KET_IMPLEMENT_CREATABLE(CMediaResource, CObjet, 1)

namespace {

CString Slashed(CString path) {
    path.Replace(u'\\', u'/');
    return path;
}

const CMediaResource* At(const std::vector<CObjet*>& resources, int index) {
    // The sign test comes first because a negative index cast to size_t would become a huge one.
    if (index < 0 || static_cast<size_t>(index) >= resources.size()) return nullptr;
    // An entry of another class also gives null.
    return dynamic_cast<const CMediaResource*>(resources[static_cast<size_t>(index)]);
}

} // namespace

CMediaResource::~CMediaResource() { delete Package; }

void CMediaResource::SetPackage(CObjet* package) {
    // Setting the held package again must do nothing, or the delete below would leave Package
    // dangling.
    if (package == Package) return;
    delete Package;
    Package = package;
}

CMediaResource* CMediaResource::ReadNextFromXml(CMarkup& xml) {
    std::unique_ptr<CMediaResource> res;
    IntoChild(xml, u"Resource", [&] {
        res = std::make_unique<CMediaResource>();
        GetAttribInt(xml, u"ID", 0, &res->ID);
        GetAttribString(xml, u"Name", &res->Name);
        GetAttribShort(xml, u"Type", 0, &res->Type);
        GetAttribInt(xml, u"Code", 0, &res->Code);
        int lcid;
        GetAttribInt(xml, u"LanguageID", 0, &lcid);
        res->LanguageID = static_cast<LCID>(lcid);
        GetAttribInt(xml, u"Checksum", 0, &res->Checksum);
        ReadChildText(xml, u"InControl", CString(), &res->InControl);
        ReadChildText(xml, u"Params", CString(), &res->Params);
        ReadChildText(xml, u"Mime", CString(), &res->Mime);
        ReadChildText(xml, u"Path", CString(), &res->Path);
    });
    return res.release();
}

bool CMediaResource::LoadFromXml(CMarkup& xml, CQuestionnaire& questionnaire) {
    std::unique_ptr<CMediaResource> res(ReadNextFromXml(xml));
    if (!res) return false;
    // The unique_ptr lets go only after AddResource returns, so an exception there still frees the
    // resource.
    questionnaire.AddResource(res.get());
    res.release();
    return true;
}

// Slashed sees only the path, so the prefix keeps its three backslashes: a\b.png becomes
// File:\\\a/b.png.
CString CMediaResource::GetUrl() const { return u"File:\\\\\\" + Slashed(IsPackage() ? BasePath : Path); }

CString CMediaResource::GetSlashPath() const { return Slashed(Path); }

CString CMediaResource::UrlAt(const std::vector<CObjet*>& resources, int index) {
    const CMediaResource* res = At(resources, index);
    return res ? res->GetUrl() : CString();
}

CString CMediaResource::PathAt(const std::vector<CObjet*>& resources, int index) {
    const CMediaResource* res = At(resources, index);
    return res ? res->GetSlashPath() : CString();
}

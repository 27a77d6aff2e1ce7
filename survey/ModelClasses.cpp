// ModelClasses: the list of stored model classes. Naming each record here keeps
// a static link from dropping a class's object file, and with it its registration.
#include "survey/ModelClasses.h"

#include "platform/CRuntimeClass.h"
#include "survey/CEcran.h"
#include "survey/CElement.h"
#include "survey/CFiltre.h"
#include "survey/CGenerationSettings.h"
#include "survey/CLanguage.h"
#include "survey/CMediaResource.h"
#include "survey/CModalite.h"
#include "survey/CObjet.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionClass.h"
#include "survey/CReponse.h"
#include "survey/CRevision.h"
#include "survey/CScreenGroup.h"
#include "survey/CSemiOpen.h"
#include "survey/CVersion.h"

// Keeps one table of class records and registers its entries with CRuntimeClass. Registration
// walks the same table that callers receive, so adding a class here covers both. The table is
// static because the returned span only points at it and must stay valid after the call.
std::span<const CRuntimeClass* const> ModelClassRecords() {
    static const CRuntimeClass* const kRecords[] = {
        RuntimeClassOf<CObjet>(),
        RuntimeClassOf<CModalite>(),
        RuntimeClassOf<CQuestion>(),
        RuntimeClassOf<CSemiOpen>(),
        RuntimeClassOf<CFiltre>(),
        RuntimeClassOf<CLanguage>(),
        RuntimeClassOf<CMediaResource>(),
        RuntimeClassOf<CQuestionClass>(),
        RuntimeClassOf<CRevision>(),
        RuntimeClassOf<CVersion>(),
        RuntimeClassOf<CGenerationSettings>(),
        RuntimeClassOf<CReponse>(),
        RuntimeClassOf<CElement>(),
        RuntimeClassOf<CEcran>(),
        RuntimeClassOf<CScreenGroup>(),
    };
    return kRecords;
}

void RegisterModelClasses() {
    // The initializer of a local static runs once, even when several threads arrive together, and
    // later calls only find it done. The lambda returns a value merely so that there is something
    // to initialize.
    static const bool registered = [] {
        for (const CRuntimeClass* cls : ModelClassRecords()) CRuntimeClass::Register(cls);
        return true;
    }();
    (void)registered;
}

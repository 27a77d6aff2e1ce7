/*
 * The module object is built on first use, by DllMain at process attach, and frees both keyword
 * tables at detach.
 */
#include "control/com/CKELEngineTesterApp.h"

#include "interview/CMasqueLanguage.h"
#include "language/CTazmoLanguage.h"

CKELEngineTesterApp& CKELEngineTesterApp::Instance() {
    static CKELEngineTesterApp app;
    return app;
}

void CKELEngineTesterApp::ExitInstance() {
    CMasqueLanguage::FreeKeywordTable();
    CTazmoLanguage::FreeKeywordTable();
}

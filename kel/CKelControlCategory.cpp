// CKelControlCategory: nothing beyond its two texts.
#include "kel/CKelControlCategory.h"

CKelControlCategory::~CKelControlCategory() = default;

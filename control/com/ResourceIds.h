/* The resource numbers of KELEngineTester.ocx, read by windres and by the code. */
#pragma once

#define IDS_KELENGINE 1          /* the control's type name */
#define IDS_KELENGINE_PPG 2      /* the property page's type name */
#define IDS_KELENGINE_PPG_CAPTION 200
#define IDI_ABOUTDLL 1           /* the control's icon */
#define IDB_KELENGINE 1          /* the toolbox image */
#define IDD_ABOUTBOX_KELENGINE 1
#define IDD_PROPPAGE_KELENGINE 200
#define IDC_PROPPAGE_TEXT 201
#define IDC_ABOUT_SECOND_LINE 101

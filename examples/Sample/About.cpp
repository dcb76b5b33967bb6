#include <vcl.h>
#pragma hdrstop

#include "About.h"
#pragma package(smart_init)
#pragma resource "*.dfm"

TfrmAbout* frmAbout;

// This form is stored in binary form, so only its source is checked.
__fastcall TfrmAbout::TfrmAbout(TComponent* Owner) : TForm(Owner)
{
}

#ifndef AboutH
#define AboutH

#include <Classes.hpp>
#include <Forms.hpp>

class TfrmAbout : public TForm
{
public:
    __fastcall TfrmAbout(TComponent* Owner);
};

extern PACKAGE TfrmAbout* frmAbout;
#endif

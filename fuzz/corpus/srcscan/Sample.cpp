// Entry point of the sample application.
#include <vcl.h>
#pragma hdrstop

USEFORM("Main.cpp", frmMain);
USEFORM("Forms\Options.cpp", frmOptions);
USEFORM("About.cpp", frmAbout);

int WINAPI _tWinMain(HINSTANCE, HINSTANCE, LPTSTR, int)
{
    try {
        Application->Initialize();
        Application->Title = "Address Book";
        Application->CreateForm(__classid(TfrmMain), &frmMain);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    }
    return 0;
}

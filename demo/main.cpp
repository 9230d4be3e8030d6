// Start-up and end: initialise the application, create the main form, run the message
// loop until the main form is closed.
#include "Forms.h"
#include "Unit1.h"

int main() {
  Vcl::Application->Initialize();
  Vcl::Application->CreateForm(&Form1);
  Vcl::Application->Run();
  return 0;
}

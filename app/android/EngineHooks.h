#pragma once
// What the engine core cannot name itself: the glue installs the GLES2 renderer that
// System::CreateRenderer makes and the mesh registry that System::Shutdown destroys. Installed
// before System::Init; installing again changes nothing.
void InstallEngineHooks();

#include "platform/app/window_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

window::OpenFace* LoadWindowModule(std::string& why) {
  // Only the folder the executable itself is in, never the search path or
  // the current directory: code loaded from a place others can write to
  // would run unchecked.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    why = "cannot find the program's own folder: " + error.message();
    return nullptr;
  }
  const std::filesystem::path module = program.parent_path() / KESTRION_WINDOW_MODULE;
  // Every symbol is bound now, so a module that does not fit this program is
  // refused here, with the reason, rather than failing in the middle of a run.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    why = dlerror();
    return nullptr;
  }
  void* entry = dlsym(handle, window::kOpenFaceSymbol);
  if (entry == nullptr) {
    why = dlerror();
    return nullptr;
  }
  return reinterpret_cast<window::OpenFace*>(entry);
}

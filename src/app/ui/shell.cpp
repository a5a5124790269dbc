#include "app/ui/shell.h"

#include "app/ui/formmain.h"

namespace kvor::ui {

void wireWindows(FormMain& main)
{
    FormMain::Hooks hooks;
    main.setHooks(hooks);
}

} // namespace kvor::ui

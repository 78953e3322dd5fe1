# Project-wide compile options, applied through the sh_options interface target.
function(sh_apply_options target)
  target_compile_options(${target} INTERFACE -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual)
  if(SH_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
  if(SH_SANITIZE)
    target_compile_options(${target} INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# tools/install-test-packages as a user without root runs it: nothing to do
# when every package is there (installed, or provided by one installed),
# else the one command that installs the missing ones, and status 2.
#
#   cmake -DSOURCE=<project folder> -P install_test_packages_test.cmake

# The script and its lists are copied to a folder of their own that anyone
# may read, since the project's may be closed to the user.
string(RANDOM LENGTH 8 suffix)
set(WORK /tmp/kestrion-install-test-packages-${suffix})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/tools/install-test-packages DESTINATION ${WORK}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
set(script ${WORK}/install-test-packages)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  set(as_user setpriv --reuid=65534 --regid=65534 --clear-groups)
endif()

function(expect_run list_text status out err)
  file(WRITE ${WORK}/packages.txt "${list_text}")
  execute_process(COMMAND ${as_user} ${script} ${WORK}/packages.txt
                  RESULT_VARIABLE got_status OUTPUT_VARIABLE got_out ERROR_VARIABLE got_err)
  if(NOT got_status STREQUAL status OR NOT got_out STREQUAL out OR NOT got_err STREQUAL err)
    file(REMOVE_RECURSE ${WORK})
    message(FATAL_ERROR "for the list\n${list_text}expected status ${status}, output '${out}', "
                        "errors '${err}'\nbut got status ${got_status}, output '${got_out}', "
                        "errors '${got_err}'")
  endif()
endfunction()

# cmake and g++ (which provides others) are installed; awk is provided by mawk.
expect_run("cmake\ng++\n# a comment\n\nawk  # provided\n" 0 "" "")
expect_run("cmake\nkestrion-no-such-package-a\n\nkestrion-no-such-package-b\n" 2 ""
           "The tests need packages that are not installed. As root, run:\n  apt-get install -y kestrion-no-such-package-a kestrion-no-such-package-b\n")
file(REMOVE_RECURSE ${WORK})

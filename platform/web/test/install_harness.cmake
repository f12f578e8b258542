# Installs the page tests' npm packages, as package-lock.json fixes them,
# into HARNESS: puppeteer-core, which drives the system's Chromium, and
# axe-core's runner for it; no browser of its own is downloaded (axe's
# runner names puppeteer, whose install script would fetch one).
file(MAKE_DIRECTORY ${HARNESS})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${HARNESS})
execute_process(COMMAND ${CMAKE_COMMAND} -E env PUPPETEER_SKIP_DOWNLOAD=1
                        npm ci --no-audit --no-fund --ignore-scripts WORKING_DIRECTORY ${HARNESS}
                COMMAND_ERROR_IS_FATAL ANY)

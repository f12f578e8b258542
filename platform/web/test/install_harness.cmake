# Installs the page tests' npm packages, as package-lock.json fixes them,
# into HARNESS: puppeteer-core, which drives the system's Chromium and
# downloads no browser of its own.
file(MAKE_DIRECTORY ${HARNESS})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${HARNESS})
execute_process(COMMAND npm ci --no-audit --no-fund WORKING_DIRECTORY ${HARNESS}
                COMMAND_ERROR_IS_FATAL ANY)

# The JDK: JNI headers for the Java bridge, javac and java for its JVM test.
# The JDK is found from javac on the PATH (Debian's openjdk-17-jdk-headless)
# unless JAVA_HOME says otherwise.
find_package(Java 11 COMPONENTS Development)
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND Java_JAVAC_EXECUTABLE)
  get_filename_component(_at_javac "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(JAVA_HOME "${_at_javac}/../.." ABSOLUTE)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)

# Two entry points for people; CMake does the work.
#   make example   build durvo2 and run it on the bundled example
#   make test      build everything and run all tests

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all example test clean

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The tool reads durvo.cfg from and writes its files into the current
# directory, so the example runs in a scratch directory of the build.
example: all
	rm -rf $(BUILD)/example && mkdir -p $(BUILD)/example
	cp examples/durvo.cfg $(BUILD)/example/
	cd $(BUILD)/example && ../durvo2 ../../examples/mailer.log
	@echo "Report written to $(BUILD)/example/kosten.txt"

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
